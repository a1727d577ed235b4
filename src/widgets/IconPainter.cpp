/*
 * Small helpers the icon code builds on: a transparent square to paint on, a bubble drawn with
 * whatever pen and brush the caller set, and an icon built by calling a paint function once for
 * each requested size.
 */
#include "IconPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace IconPainter {

QPixmap TransparentSquare(int size)
{
    QPixmap pixmap(size, size);
    // A new QPixmap's contents are undefined, so this fill is what keeps unpainted corners
    // transparent.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void DrawSpeechBubble(QPainter &p, const QRectF &body, qreal radius, const QPointF &tailStart,
                      const QPointF &tailTip, const QPointF &tailEnd)
{
    p.drawRoundedRect(body, radius, radius);
    QPainterPath tail;
    tail.moveTo(tailStart);
    tail.lineTo(tailTip);
    tail.lineTo(tailEnd);
    p.drawPath(tail);
}

QIcon IconAtSizes(QPixmap (*paint)(int size), std::initializer_list<int> sizes)
{
    QIcon icon;
    for (int size : sizes)
        icon.addPixmap(paint(size));
    return icon;
}

} // namespace IconPainter
