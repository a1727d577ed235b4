/*
 * Lists accounts with their last login address and date in three columns. The context menu copies
 * one cell of the first selected row, and the delete button removes the selected accounts through
 * the core. The list, button and menu are wired by the shared list-page helpers. The page keeps
 * its own database handle, which Load opens and the delete helper opens again.
 */
#include "CUserFormPage.h"

#include "CNoVerticalListCtrl.h"
#include "CServerCore.h"
#include "Clipboard.h"
#include "ListPageParts.h"
#include "MessageBox.h"
#include "db/UserStatements.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>

namespace Dunmoor {

CUserFormPage::CUserFormPage(CServerCore &core, QWidget *parent)
    : QWidget(parent)
    , m_core(core)
    , m_list(new CNoVerticalListCtrl(this))
    , m_deleteButton(new QPushButton(QStringLiteral("删除用户"), this))
    , m_contextMenu(new QMenu(QStringLiteral("用户管理"), this))
{
    m_list->setObjectName(QStringLiteral("id1032"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->InsertColumn(QStringLiteral("用户名"), 100);
    m_list->InsertColumn(QStringLiteral("最后登录IP地址"), 180);
    m_list->InsertColumn(QStringLiteral("最后登录日期"), kDateColumnWidth);

    m_deleteButton->setObjectName(QStringLiteral("id1008"));
    m_deleteButton->setAutoDefault(false);
    // Enabled only after a click hits a row (FollowListClicks).
    m_deleteButton->setEnabled(false);

    AddMenuCommand(m_contextMenu, 32782, QStringLiteral("复制用户名(&U)"), this,
                   &CUserFormPage::CopyUserName);
    AddMenuCommand(m_contextMenu, 32787, QStringLiteral("复制IP地址(&P)"), this,
                   &CUserFormPage::CopyLoginIp);
    AddMenuCommand(m_contextMenu, 32788, QStringLiteral("复制登录日期(&D)"), this,
                   &CUserFormPage::CopyLoginDate);

    LayOutListPage(this, m_list, m_deleteButton);
    FollowListClicks(m_list, m_deleteButton, m_contextMenu);
    connect(m_deleteButton, &QPushButton::clicked, this, &CUserFormPage::DeleteSelected);
}

void CUserFormPage::Load()
{
    m_deleteButton->setEnabled(false);
    m_list->clear();
    // Restored on each load, since an earlier load with many rows may have narrowed it.
    m_list->setColumnWidth(kLoginDateColumn, kDateColumnWidth);
    if (!m_db.Open()) {
        ShowMessageBox(this, QStringLiteral("数据库打开出错，请检查数据库文件！"),
                       QStringLiteral("错误提示"), MessageIcon::Error);
        return;
    }
    auto statement = m_db.Prepare(QString::fromLatin1(UserStatements::SelectUserListForAdmin));
    // The query's first parameter is the administrator's name.
    statement->BindText(1, m_core.AdminName());
    while (statement->NextRow()) {
        auto *item = new QTreeWidgetItem(m_list);
        // Each Column value doubles as the index of the statement's result column, so the query's
        // column order must match the enum.
        for (int column : {kUserNameColumn, kLoginIpColumn, kLoginDateColumn})
            item->setText(column, statement->ColumnText(column));
    }
    // With 16 or more rows the date column shrinks from 180 to 163 px; 15 rows keep 180.
    if (m_list->topLevelItemCount() > kRowsWithoutScrollBar)
        m_list->setColumnWidth(kLoginDateColumn, kDateColumnWidthScrolled);
}

void CUserFormPage::CopyColumn(int column)
{
    const int row = RequireSelectedRow(this, m_list, QStringLiteral("请先选择一条用户信息！"));
    // A negative row means nothing was selected and the message has already been shown.
    if (row >= 0)
        SetClipboardText(m_list->topLevelItem(row)->text(column));
}

void CUserFormPage::CopyUserName()
{
    CopyColumn(kUserNameColumn);
}

void CUserFormPage::CopyLoginIp()
{
    CopyColumn(kLoginIpColumn);
}

void CUserFormPage::CopyLoginDate()
{
    CopyColumn(kLoginDateColumn);
}

void CUserFormPage::DeleteSelected()
{
    const QStringList names = TakeRowsToDelete(this, m_list, m_db, kUserNameColumn,
                                               QStringLiteral("是否确定要删除选中的用户？"),
                                               QStringLiteral("请先选择要删除的用户！"));
    // Empty when the person cancelled, nothing was selected or the database would not open;
    // otherwise the rows are already gone from the list.
    if (names.isEmpty())
        return;
    // The core goes through the names from the last to the first, in one transaction.
    m_core.DeleteUsers(names);
}

} // namespace Dunmoor
