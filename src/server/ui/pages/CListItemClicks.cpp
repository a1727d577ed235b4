/*
 * Turns mouse events on a tree widget's viewport into row-aware signals. A left or right release
 * reports whether a row was under the pointer, and a left double click on a row reports that row's
 * top-level index. The static helpers scan top-level items only, in list order.
 */
#include "CListItemClicks.h"

#include <QMouseEvent>
#include <QTreeWidget>

namespace Dunmoor {

CListItemClicks::CListItemClicks(QTreeWidget *list)
    : QObject(list)
    , m_list(list)
{
    // The filter goes on the viewport because mouse events over the rows arrive there, not at the
    // tree widget itself.
    list->viewport()->installEventFilter(this);
}

int CListItemClicks::FirstSelectedRow(const QTreeWidget *list)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->isSelected())
            return row;
    }
    return -1;
}

QList<int> CListItemClicks::SelectedRows(const QTreeWidget *list)
{
    QList<int> rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->isSelected())
            rows.append(row);
    }
    return rows;
}

bool CListItemClicks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // itemAt takes viewport coordinates, which is what the position of a viewport event
        // already is.
        const bool hit = m_list->itemAt(mouse->position().toPoint()) != nullptr;
        if (mouse->button() == Qt::LeftButton)
            emit clicked(hit);
        else if (mouse->button() == Qt::RightButton)
            emit rightClicked(hit, mouse->globalPosition().toPoint());
        break;
    }
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (QTreeWidgetItem *item = m_list->itemAt(mouse->position().toPoint()))
                emit rowDoubleClicked(m_list->indexOfTopLevelItem(item));
        }
        break;
    }
    default:
        break;
    }
    // Events are never swallowed, so the list still handles selection and its own double clicks.
    return QObject::eventFilter(watched, event);
}

} // namespace Dunmoor
