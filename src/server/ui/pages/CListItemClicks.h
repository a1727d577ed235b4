#pragma once

#include <QList>
#include <QObject>
#include <QPoint>

class QTreeWidget;

namespace Dunmoor {

// Watches the mouse on a list's rows. The pages enable their delete button after a click that hit
// a row and disable it after a click on the empty area, and open their context menu on a row.
class CListItemClicks : public QObject
{
    Q_OBJECT
public:
    explicit CListItemClicks(QTreeWidget *list);

    // The first selected row in list order, or -1.
    static int FirstSelectedRow(const QTreeWidget *list);
    // Every selected row, in ascending order.
    static QList<int> SelectedRows(const QTreeWidget *list);

signals:
    void clicked(bool hitItem);
    void rightClicked(bool hitItem, const QPoint &globalPos);
    // A double click that hit a row.
    void rowDoubleClicked(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidget *m_list;
};

} // namespace Dunmoor
