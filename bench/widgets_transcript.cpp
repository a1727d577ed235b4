// Appends 20,000 messages (a header line and a body each; every third body with emoticons) to a
// shown transcript and prints the time per message over the first and the last thousand, and
// how much the resident memory grew. Run: QT_QPA_PLATFORM=offscreen bench_widgets_transcript [N]
#include "CRichEditCtrlEx.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

// Reads the VmRSS line of /proc/self/status, which is given in KiB. Returns -1 if the file cannot
// be opened or has no such line.
long ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Twenty 24x24 filled circles whose hues are 18 degrees apart, drawn in memory so the benchmark
// needs no image files.
QList<QImage> Pictures()
{
    QList<QImage> pictures;
    for (int i = 0; i < 20; ++i) {
        QImage image(24, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setBrush(QColor::fromHsv(i * 18, 200, 230));
        painter.drawEllipse(1, 1, 22, 22);
        pictures << image;
    }
    return pictures;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Counts below 2000 are raised to 2000 so the first and last thousand never overlap;
    // non-numeric input (atoi gives 0) also becomes 2000.
    const int total = argc > 1 ? qMax(2000, atoi(argv[1])) : 20000;
    const int window = 1000;
    const QList<QImage> pictures = Pictures();

    CRichEditCtrlEx transcript;
    transcript.SetMode(CRichEditCtrlEx::kTranscriptMode);
    transcript.resize(640, 480);
    transcript.show();
    // One round of events shows and lays out the widget before timing starts, so the first appends
    // do not pay for that.
    QApplication::processEvents();

    ChatFont font;
    font.faceName = QStringLiteral("微软雅黑");
    font.pointSize = 12;
    font.color = 0x804000;
    const long rssBefore = ResidentKiB();
    double firstMs = 0, lastMs = 0;
    QElapsedTimer clock;
    clock.start();
    // firstMs is read as message 1000 begins, so it covers messages 0 to 999. The clock restarts
    // at total - 1000, so lastMs covers the last thousand plus the final processEvents.
    for (int i = 0; i < total; ++i) {
        if (i == window)
            firstMs = clock.nsecsElapsed() / 1e6;
        if (i == total - window)
            clock.restart();
        transcript.AppendStampedLine(QStringLiteral("「用户%1」对所有人说").arg(i % 50), 0xFF0000);
        QString body = QStringLiteral("第 %1 条消息：今天的会议改到下午三点，请大家准时参加。").arg(i);
        // Marker indices stay below 20, the number of pictures; for example, i = 3 adds {3} and
        // {10}.
        if (i % 3 == 0)
            body += QStringLiteral("{%1}好的{%2}").arg(i % 20).arg((i + 7) % 20);
        transcript.AppendMessage(body, font, pictures);
        if (i % 100 == 99)
            QApplication::processEvents();  // layout, scrolling and painting as in a live window
    }
    QApplication::processEvents();
    lastMs = clock.nsecsElapsed() / 1e6;
    const long rssAfter = ResidentKiB();

    std::printf("messages appended:          %d (header + body each, every third with 2 emoticons)\n", total);
    std::printf("first %d: %.1f us per message\n", window, firstMs * 1000.0 / window);
    std::printf("last  %d: %.1f us per message\n", window, lastMs * 1000.0 / window);
    // Growth in MiB is the KiB difference divided by 1024; bytes per message multiply that
    // difference by 1024 and divide by total.
    std::printf("resident memory:            %ld KiB before, %ld KiB after, growth %.1f MiB (%.0f bytes per message)\n",
                rssBefore, rssAfter, (rssAfter - rssBefore) / 1024.0, (rssAfter - rssBefore) * 1024.0 / total);
    std::printf("document blocks:            %d\n", transcript.document()->blockCount());
    return 0;
}
