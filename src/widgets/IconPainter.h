#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

#include <initializer_list>

class QPainter;

// Small pieces both programs paint their icons from at run time.
namespace IconPainter {

// A square picture, fully transparent, to paint an icon on.
QPixmap TransparentSquare(int size);

// A speech bubble in the painter's current pen and brush: a rounded body and a triangular tail
// given by its three corners.
void DrawSpeechBubble(QPainter &p, const QRectF &body, qreal radius, const QPointF &tailStart,
                      const QPointF &tailTip, const QPointF &tailEnd);

// One icon holding the picture painted at each of the sizes, so every place gets a crisp one.
QIcon IconAtSizes(QPixmap (*paint)(int size), std::initializer_list<int> sizes);

} // namespace IconPainter
