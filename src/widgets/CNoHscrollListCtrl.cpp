/*
 * Sets up a flat, single-selection, full-row list with its horizontal scroll bar switched off and
 * fixed, non-movable header sections. Columns are added one at a time through InsertColumn.
 */
#include "CNoHscrollListCtrl.h"

#include <QHeaderView>

CNoHscrollListCtrl::CNoHscrollListCtrl(QWidget *parent)
    : QTreeWidget(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Starting from no columns lets InsertColumn number them from 0 upward.
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

// The column is always appended at the end, and its index is returned.
int CNoHscrollListCtrl::InsertColumn(const QString &title, int width)
{
    const int column = columnCount();
    setColumnCount(column + 1);
    headerItem()->setText(column, title);
    setColumnWidth(column, width);
    return column;
}
