#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

// Places each widget at the rectangle it was given for the base size and, when the area grows by
// dx, dy, moves it right and down and makes it wider and taller by the given percentages of dx and
// dy (integer arithmetic, truncating). The base size is also the smallest size: the window cannot
// be made smaller than it opened.
class CAnchorLayout : public QLayout
{
    Q_OBJECT
public:
    struct Anchor {
        int moveRight = 0;   // percent of dx
        int moveDown = 0;    // percent of dy
        int growWider = 0;
        int growTaller = 0;
    };

    explicit CAnchorLayout(const QSize &baseSize, QWidget *parent = nullptr);
    ~CAnchorLayout() override;

    void AddWidget(QWidget *widget, const QRect &baseRect, const Anchor &anchor);
    // The rectangle a widget gets for an area of the given size (its base rectangle when the size
    // is the base size or smaller).
    static QRect PlaceFor(const QRect &baseRect, const Anchor &anchor, const QSize &baseSize,
                          const QSize &size);
    QSize BaseSize() const { return m_baseSize; }

    // QLayout
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Entry {
        QLayoutItem *item;
        QRect baseRect;
        Anchor anchor;
    };
    QList<Entry> m_entries;
    QSize m_baseSize;
};
