#pragma once

#include "ControlIds.h"
#include <QMenu>
#include <QString>
#include <QStringList>

class CDbSQLite;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace Dunmoor {

class CListItemClicks;

// What the notice and user pages have in common: a list of rows, a delete button under it that a
// click on a row enables, and a context menu of copy commands.

// A context menu command with the object name cmd<id>.
template <typename Page>
void AddMenuCommand(QMenu *menu, int id, const QString &text, Page *page, void (Page::*handler)())
{
    QAction *action = menu->addAction(text, page, handler);
    action->setObjectName(CommandName(id));
}

// The list above a row holding bottomLeft (when given), a stretch and the delete button.
void LayOutListPage(QWidget *page, QTreeWidget *list, QPushButton *deleteButton,
                    QWidget *bottomLeft = nullptr);

// A click enables the delete button when it hit a row and disables it otherwise; a right click
// does the same and opens the menu over a row. The watcher is returned for its other signals.
CListItemClicks *FollowListClicks(QTreeWidget *list, QPushButton *deleteButton, QMenu *menu);

// The first selected row, or -1 after showing noneSelected.
int RequireSelectedRow(QWidget *page, const QTreeWidget *list, const QString &noneSelected);

// Asks question; when confirmed, some rows are selected and the database opens, takes those rows
// out of the list and returns their nameColumn texts in list order. Otherwise an empty list.
QStringList TakeRowsToDelete(QWidget *page, QTreeWidget *list, CDbSQLite &db, int nameColumn,
                             const QString &question, const QString &noneSelected);

} // namespace Dunmoor
