/*
 * Keeps each widget's base rectangle and anchor in one list. On every resize it moves and
 * stretches each widget by its anchor's share of the growth beyond the base size.
 */
#include "CAnchorLayout.h"

#include <QWidget>
#include <QWidgetItem>

CAnchorLayout::CAnchorLayout(const QSize &baseSize, QWidget *parent)
    : QLayout(parent), m_baseSize(baseSize)
{
    setContentsMargins(0, 0, 0, 0);
}

CAnchorLayout::~CAnchorLayout()
{
    // takeAt returns null once the list is empty, which ends the loop. Only the layout items are
    // deleted here, not their widgets.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void CAnchorLayout::AddWidget(QWidget *widget, const QRect &baseRect, const Anchor &anchor)
{
    // Reparents the widget to the layout's widget so it shows inside the area.
    addChildWidget(widget);
    m_entries.append({new QWidgetItem(widget), baseRect, anchor});
    invalidate();
}

QRect CAnchorLayout::PlaceFor(const QRect &baseRect, const Anchor &anchor, const QSize &baseSize,
                              const QSize &size)
{
    // Growth is clamped at zero, so a smaller area leaves every widget at its base rectangle. For
    // a base width of 733 and a width of 833, dx is 100 and growWider 50 adds 50 pixels; dx 3 at
    // 50 adds only 1.
    const int dx = qMax(0, size.width() - baseSize.width());
    const int dy = qMax(0, size.height() - baseSize.height());
    return QRect(baseRect.left() + dx * anchor.moveRight / 100,
                 baseRect.top() + dy * anchor.moveDown / 100,
                 baseRect.width() + dx * anchor.growWider / 100,
                 baseRect.height() + dy * anchor.growTaller / 100);
}

void CAnchorLayout::addItem(QLayoutItem *item)
{
    // Items added without a rectangle stay where their widget was put.
    const QRect rect = item->widget() ? item->widget()->geometry() : QRect();
    m_entries.append({item, rect, Anchor()});
}

QLayoutItem *CAnchorLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).item : nullptr;
}

QLayoutItem *CAnchorLayout::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return m_entries.takeAt(index).item;
}

int CAnchorLayout::count() const
{
    return int(m_entries.size());
}

QSize CAnchorLayout::sizeHint() const
{
    return m_baseSize;
}

QSize CAnchorLayout::minimumSize() const
{
    return m_baseSize;
}

void CAnchorLayout::setGeometry(const QRect &rect)
{
    // QLayout keeps the rectangle, and each entry is then placed relative to its top-left corner.
    QLayout::setGeometry(rect);
    for (const Entry &entry : std::as_const(m_entries)) {
        const QRect place = PlaceFor(entry.baseRect, entry.anchor, m_baseSize, rect.size());
        // Straight to the widget: the item would clamp to size hints, and the zero-size anchors of
        // the balloon tips must stay zero-size.
        if (QWidget *widget = entry.item->widget())
            widget->setGeometry(place.translated(rect.topLeft()));
        else
            entry.item->setGeometry(place.translated(rect.topLeft()));
    }
}
