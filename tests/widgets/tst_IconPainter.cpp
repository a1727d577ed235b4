// The icon painting pieces both programs share.
#include "IconPainter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

class IconPainterTest : public QObject
{
    Q_OBJECT

private slots:
    void squareStartsTransparent();
    void bubbleFillsBodyAndTail();
    void iconHoldsEverySize();
};

// TransparentSquare(n) must give an n by n pixmap in which every single pixel has alpha 0, checked
// one pixel at a time.
void IconPainterTest::squareStartsTransparent()
{
    const QImage image = IconPainter::TransparentSquare(24).toImage();
    QCOMPARE(image.size(), QSize(24, 24));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), 0);
}

void IconPainterTest::bubbleFillsBodyAndTail()
{
    // Drawn onto a transparent square, so any pixel the bubble does not cover stays at alpha 0.
    QPixmap pixmap = IconPainter::TransparentSquare(40);
    {
        // The painter is scoped so that it ends before toImage reads the pixmap.
        QPainter p(&pixmap);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::red);
        // The body is the rectangle (2, 2, 36, 20) with corner radius 4, and the three points form
        // a tail running from the body's lower edge at y 20 down to (6, 38).
        IconPainter::DrawSpeechBubble(p, QRectF(2, 2, 36, 20), 4, QPointF(8, 20), QPointF(6, 38),
                                      QPointF(20, 20));
    }
    const QImage image = pixmap.toImage();
    QCOMPARE(QColor(image.pixel(20, 12)), QColor(Qt::red));   // inside the body
    QCOMPARE(QColor(image.pixel(9, 28)), QColor(Qt::red));    // inside the tail
    QCOMPARE(qAlpha(image.pixel(30, 32)), 0);                  // beside the tail
    // (2, 2) is the body's top-left corner pixel, which the radius-4 rounding cuts away.
    QCOMPARE(qAlpha(image.pixel(2, 2)), 0);                    // the body's rounded corner
}

void IconPainterTest::iconHoldsEverySize()
{
    // TransparentSquare itself serves as the function from size to pixmap, and the icon must
    // report exactly one square size per requested size, in the given order.
    const QIcon icon = IconPainter::IconAtSizes(IconPainter::TransparentSquare, {16, 32, 48});
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
}

QTEST_MAIN(IconPainterTest)
#include "tst_IconPainter.moc"
