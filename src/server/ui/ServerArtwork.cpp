/*
 * Paints all of the program's pictures with QPainter at run time instead of loading files. The
 * program icon is two overlapping speech bubbles that scale to any size, the user figures are 16
 * pixels, and the banners are gradients that place the program icon beside a caption and a
 * subtitle.
 */
#include "ServerArtwork.h"

#include "IconPainter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace {
const QColor kBlue(0x1E, 0x6E, 0xD0);
const QColor kDarkBlue(0x10, 0x3C, 0x78);

QPixmap PaintProgramIcon(int size)
{
    QPixmap pixmap = IconPainter::TransparentSquare(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Every coordinate is a fraction of the side, so one drawing serves each size that ProgramIcon
    // asks for.
    const qreal s = size;
    // Two speech bubbles: the server's chat room.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    IconPainter::DrawSpeechBubble(p, QRectF(s * 0.04, s * 0.08, s * 0.66, s * 0.50), s * 0.12,
                                  QPointF(s * 0.18, s * 0.55), QPointF(s * 0.12, s * 0.74),
                                  QPointF(s * 0.34, s * 0.56));
    p.setBrush(QColor(0xF0, 0x8C, 0x1E));
    IconPainter::DrawSpeechBubble(p, QRectF(s * 0.36, s * 0.40, s * 0.60, s * 0.44), s * 0.12,
                                  QPointF(s * 0.80, s * 0.82), QPointF(s * 0.88, s * 0.98),
                                  QPointF(s * 0.66, s * 0.83));
    return pixmap;
}

QPixmap PaintUserIcon(const QColor &body, bool crossed)
{
    QPixmap pixmap = IconPainter::TransparentSquare(16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(QRectF(5, 1, 6, 6));
    p.drawRoundedRect(QRectF(2.5, 8, 11, 7), 3, 3);
    // The muted figure gets a red diagonal stroke across it.
    if (crossed) {
        p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 2));
        p.drawLine(QPointF(2, 2), QPointF(14, 14));
    }
    return pixmap;
}

QPixmap PaintBanner(int width, int height, const QString &caption, const QString &subtitle)
{
    // The pixmap starts uninitialised, so the gradient fill must cover every pixel before anything
    // else is drawn.
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, kDarkBlue);
    gradient.setColorAt(1, kBlue);
    p.fillRect(pixmap.rect(), gradient);
    // The icon fills the height less a 10-pixel margin on each side; for the login banner, which
    // is 70 high, it is 50 pixels drawn at (10, 10).
    const int iconSize = height - 20;
    p.drawPixmap(10, 10, PaintProgramIcon(iconSize));
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSize(15);
    title.setBold(true);
    p.setFont(title);
    // The caption sits in the upper half to the right of the icon. For the login banner that is x
    // = 72, width 300 - 50 - 30 = 220 and height 35, bottom-aligned so the text rests on the
    // middle line.
    const QRect textArea(iconSize + 22, 8, width - iconSize - 30, height / 2);
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignBottom, caption);
    QFont small = p.font();
    small.setPointSize(9);
    small.setBold(false);
    p.setFont(small);
    p.drawText(QRect(textArea.left(), height / 2 + 10, textArea.width(), height / 2 - 14),
               Qt::AlignLeft | Qt::AlignTop, subtitle);
    return pixmap;
}
}

namespace ServerArtwork {

QIcon ProgramIcon()
{
    return IconPainter::IconAtSizes(PaintProgramIcon, {16, 24, 32, 48, 64});
}

QIcon SpeakingUserIcon()
{
    return QIcon(PaintUserIcon(QColor(0x2E, 0x8B, 0x3C), false));
}

QIcon MutedUserIcon()
{
    return QIcon(PaintUserIcon(QColor(0x80, 0x80, 0x80), true));
}

QPixmap LoginBanner()
{
    return PaintBanner(300, 70, QStringLiteral("Brellow"), QStringLiteral("局域网聊天 · 服务器端"));
}

QPixmap AboutPicture()
{
    return PaintBanner(320, 90, QStringLiteral("Dunmoor"), QStringLiteral("Brellow局域网聊天_服务器版"));
}

}
