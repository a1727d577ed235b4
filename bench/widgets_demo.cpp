// A small window made of the shared controls, for looking at them (and the screenshot in docs/):
// a transcript with header lines and bodies in several fonts with emoticons, the format bar with
// the emoticon button, an input box, and the emoticon grid opened above its button.
// Run from a folder holding img/ (e.g. resources/): bench_widgets_demo [SECONDS, default 10]
#include "BrellowResources.h"
#include "CBmpContainer.h"
#include "CBmpPicker.h"
#include "CFormatBar.h"
#include "CInnerButton.h"
#include "CRichEditCtrlEx.h"
#include "SkinH.h"

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InitBrellowResources();
    SkinH_Attach();
    // atoi gives 0 for non-numeric text, and a negative value is never greater than 0, so both
    // keep the window open as an explicit 0 does.
    const int seconds = argc > 1 ? atoi(argv[1]) : 10;  // 0: stay open until closed

    QWidget window;
    window.setWindowTitle(QStringLiteral("Brellow局域网聊天_客户端版"));
    window.setWindowIcon(QIcon(QStringLiteral(":/icons/kestwick.png")));
    auto *layout = new QVBoxLayout(&window);

    // Widgets are made without parents; the layouts below reparent them into window, which deletes
    // them when main returns.
    auto *transcript = new CRichEditCtrlEx;
    transcript->SetMode(CRichEditCtrlEx::kTranscriptMode);
    auto *input = new CRichEditCtrlEx;
    input->SetTextLimit(2500);
    auto *picker = new CBmpPicker;
    picker->setObjectName(QStringLiteral("id1040"));
    picker->AddStandardBitmaps();
    picker->SetInputBox(input);
    auto *bar = new CFormatBar(FormatBarConfig::Client());
    // Inserting at index 0 puts the emoticon button ahead of the bar's own controls, while the
    // recipients box is appended after them.
    bar->RowLayout()->insertWidget(0, picker);
    auto *recipients = new QComboBox;
    recipients->addItem(QStringLiteral("所有人"));
    bar->RowLayout()->addWidget(recipients);
    bar->SetInputBox(input);
    bar->LoadSettings();
    auto *send = new QPushButton(QStringLiteral("发送(&S)"));

    // Stretch factors 3 and 1 give the transcript three times the spare height that the input box
    // gets.
    layout->addWidget(transcript, 3);
    layout->addWidget(bar);
    layout->addWidget(input, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(send);
    layout->addLayout(buttons);
    SkinH_SetTitleMenuBar(&window, 1, 0, 0, 0);
    SkinH_Map(input, 1023);
    SkinH_Map(transcript, 1023);

    // The reference stays valid while picker lives, and picker is owned by window until main ends.
    const QList<QImage> &pictures = picker->GetPictures();
    transcript->AppendStampedLine(QStringLiteral("系统公告：欢迎来到 Brellow 局域网聊天室！"), 0x0000FF);
    transcript->AppendStampedLine(QStringLiteral("「小王」对所有人说"), 0xFF0000);
    transcript->AppendMessage(QStringLiteral("大家好{0}，今天下午三点开会{10}"), QStringLiteral("微软雅黑"), 14,
                              false, false, false, 0x804000, pictures);
    transcript->AppendStampedLine(QStringLiteral("你对所有人说"), 0x008000);
    transcript->AppendMessage(QStringLiteral("收到！会议资料在 http://intranet.example.com/docs {3}{{19}}"),
                              QStringLiteral("楷体"), 12, true, false, false, 0x000000, pictures);
    transcript->AppendStampedLine(QStringLiteral("「小李」悄悄的对你说"), 0xFF0000);
    transcript->AppendMessage(QStringLiteral("晚上一起吃饭吗？{12}{7}\r\n第二行也有表情{16}"), QStringLiteral("黑体"), 10,
                              false, true, true, 0x0000C0, pictures);
    input->insertPlainText(QStringLiteral("好的，"));
    // first() needs a non-empty list, so the picture goes into the input box only when some were
    // loaded.
    if (!pictures.isEmpty())
        input->InsertPicture(pictures.first(), 0);

    window.resize(560, 460);
    window.move(40, 60);
    window.show();

    // After 300 ms the window has been shown and laid out, so the popup can open above its button.
    // Tying the timer to window stops it from firing once the window is gone.
    QTimer::singleShot(300, &window, [picker] {
        picker->OpenPopup();
        // A synthetic enter event on the fifth cell makes it draw as hovered without a mouse; this
        // is skipped when no popup exists or it has fewer than five cells.
        if (CBmpContainer *popup = picker->CurrentPopup(); popup && popup->Cells().size() > 4) {
            QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
            QCoreApplication::sendEvent(popup->Cells()[4], &enter);  // one cell shown hovered
        }
        std::printf("pictures loaded: %lld\n", static_cast<long long>(picker->GetPictureCount()));
        std::fflush(stdout);
    });
    // With a positive value the program ends by itself; for example, the default 10 quits after
    // 10000 ms.
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
