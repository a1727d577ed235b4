/*
 * Paints the program's icons with QPainter, scaling every coordinate by the square's size so one
 * painter serves 16, 24, 32 and 48 pixels. Icon builds a multi-size QIcon for an id on first
 * request and keeps it in a function-static hash, so later calls return the stored icon.
 * AboutPicture reuses the program painter at 80 pixels on a tinted 96-pixel square.
 */
#include "KestwickArtwork.h"

#include "IconPainter.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>

using namespace IconPainter;

namespace {

QPixmap PaintProgramIcon(int size)
{
    QPixmap pixmap = TransparentSquare(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All shapes are fractions of s; at 32 pixels the bubble starts at (1.92, 3.2) and measures
    // 28.16 by 19.84.
    const qreal s = size;
    // A green speech bubble with three dots: the client talking.
    p.setPen(Qt::NoPen);
    QLinearGradient fill(0, 0, 0, s);
    fill.setColorAt(0, QColor(0x4C, 0xC2, 0x5A));
    fill.setColorAt(1, QColor(0x1E, 0x8A, 0x3A));
    p.setBrush(fill);
    DrawSpeechBubble(p, QRectF(s * 0.06, s * 0.10, s * 0.88, s * 0.62), s * 0.18,
                     QPointF(s * 0.26, s * 0.68), QPointF(s * 0.18, s * 0.94),
                     QPointF(s * 0.48, s * 0.70));
    p.setBrush(Qt::white);
    // Dot centres sit at 0.30, 0.50 and 0.70 of the width, on the bubble's middle line.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(s * (0.30 + 0.20 * i), s * 0.41), s * 0.07, s * 0.07);
    return pixmap;
}

QPixmap PaintNormalUser(int size)
{
    QPixmap pixmap = TransparentSquare(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1E, 0x6E, 0xFE));
    p.drawEllipse(QRectF(s * 0.32, s * 0.04, s * 0.36, s * 0.36));
    p.drawRoundedRect(QRectF(s * 0.14, s * 0.46, s * 0.72, s * 0.50), s * 0.24, s * 0.24);
    return pixmap;
}

QPixmap PaintBlockedUser(int size)
{
    QPixmap pixmap = TransparentSquare(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(0xD0, 0x10, 0x10), s * 0.16));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(s * 0.10, s * 0.10, s * 0.80, s * 0.80));
    // The same thick red pen draws both the ring and the diagonal bar.
    p.drawLine(QPointF(s * 0.24, s * 0.24), QPointF(s * 0.76, s * 0.76));
    return pixmap;
}

QIcon MakeIcon(QPixmap (*paint)(int))
{
    return IconAtSizes(paint, {16, 24, 32, 48});
}

} // namespace

namespace KestwickArtwork {

QIcon Icon(int id)
{
    static QHash<int, QIcon> cache;
    auto found = cache.constFind(id);
    if (found != cache.constEnd())
        return *found;
    QIcon icon;
    switch (id) {
    case kProgramIcon: icon = MakeIcon(PaintProgramIcon); break;
    case kBlockedUserIcon: icon = MakeIcon(PaintBlockedUser); break;
    case kNormalUserIcon: icon = MakeIcon(PaintNormalUser); break;
    case kBlankIcon: icon = MakeIcon(TransparentSquare); break;
    default: break;
    }
    // Unknown ids are cached too, as a null QIcon, so they are not looked up again.
    cache.insert(id, icon);
    return icon;
}

QPixmap AboutPicture()
{
    QPixmap pixmap(96, 96);
    pixmap.fill(QColor(0xF4, 0xF8, 0xF4));
    QPainter p(&pixmap);
    // An 8-pixel offset leaves an even margin: 8 + 80 + 8 = 96.
    p.drawPixmap(8, 8, PaintProgramIcon(80));
    return pixmap;
}

} // namespace KestwickArtwork
