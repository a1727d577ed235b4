#pragma once

#include <QTreeWidget>

// A report-style list (columns, full-row selection, optional icons) that never shows a
// horizontal scroll bar: columns wider than the control are cut off at its right edge.
class CNoHscrollListCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CNoHscrollListCtrl(QWidget *parent = nullptr);

    // Appends a column of the given width in pixels.
    int InsertColumn(const QString &title, int width);
};
