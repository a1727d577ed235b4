/*
 * Holds what the list pages share. This covers the layout of a list above a bottom row ending in
 * the delete button, and a click watcher that drives that button and the context menu. It also
 * covers finding the first selected row and the confirm-and-remove step that hands the deleted
 * names back to the page.
 */
#include "ListPageParts.h"

#include "CListItemClicks.h"
#include "MessageBox.h"
#include "db/CDbSQLite.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Dunmoor {

void LayOutListPage(QWidget *page, QTreeWidget *list, QPushButton *deleteButton,
                    QWidget *bottomLeft)
{
    auto *bottom = new QHBoxLayout;
    if (bottomLeft)
        bottom->addWidget(bottomLeft);
    bottom->addStretch(1);
    bottom->addWidget(deleteButton);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(list, 1);
    layout->addLayout(bottom);
}

CListItemClicks *FollowListClicks(QTreeWidget *list, QPushButton *deleteButton, QMenu *menu)
{
    auto *clicks = new CListItemClicks(list);
    // clicked carries whether a row was hit, and that value becomes the button's enabled state
    // directly.
    QObject::connect(clicks, &CListItemClicks::clicked, deleteButton, &QPushButton::setEnabled);
    QObject::connect(clicks, &CListItemClicks::rightClicked, deleteButton,
                     [deleteButton, menu](bool hit, const QPoint &pos) {
                         deleteButton->setEnabled(hit);
                         if (hit)
                             menu->popup(pos);
                     });
    return clicks;
}

int RequireSelectedRow(QWidget *page, const QTreeWidget *list, const QString &noneSelected)
{
    const int row = CListItemClicks::FirstSelectedRow(list);
    if (row < 0)
        ShowMessageBox(page, noneSelected, QStringLiteral("提示信息"), MessageIcon::Information);
    return row;
}

QStringList TakeRowsToDelete(QWidget *page, QTreeWidget *list, CDbSQLite &db, int nameColumn,
                             const QString &question, const QString &noneSelected)
{
    // The question comes before the selection check, so it is asked even when no row is selected.
    if (ShowMessageBox(page, question, QStringLiteral("提示信息"), MessageIcon::Warning,
                       QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok) {
        return {};
    }
    const QList<int> rows = CListItemClicks::SelectedRows(list);
    if (rows.isEmpty()) {
        ShowMessageBox(page, noneSelected, QStringLiteral("提示信息"), MessageIcon::Information);
        return {};
    }
    // A database that will not open leaves the list untouched and returns nothing.
    if (!db.Open())
        return {};
    // Names are read before any row goes. With rows 1 and 3 selected, row 3 is taken and then row
    // 1; taking row 1 first would move the old row 3 to 2.
    QStringList names;
    for (int row : rows)
        names.append(list->topLevelItem(row)->text(nameColumn));
    // From the last row to the first, so the rows still to go keep their numbers.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        delete list->takeTopLevelItem(*row);
    return names;
}

} // namespace Dunmoor
