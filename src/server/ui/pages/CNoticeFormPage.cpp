/*
 * Fills a three-column list with users' notices read through the page's own database handle,
 * skipping rows with an empty title. The page serves the list's context menu, double click, delete
 * button and choose link. Showing details, copying and choosing all start from the first selected
 * row. Deletion collects the user names of every selected row and hands them to the core.
 * ReadNoticeDetail lets the sheet fetch a notice text after systemNoticeChosen.
 */
#include "CNoticeFormPage.h"

#include "CListItemClicks.h"
#include "CNoVerticalListCtrl.h"
#include "CServerCore.h"
#include "CUserNoticeShow.h"
#include "Clipboard.h"
#include "ListPageParts.h"
#include "MessageBox.h"
#include "PageQueries.h"
#include "db/UserStatements.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace Dunmoor {

CNoticeFormPage::CNoticeFormPage(CServerCore &core, QWidget *parent)
    : QWidget(parent)
    , m_core(core)
    , m_list(new CNoVerticalListCtrl(this))
    , m_deleteButton(new QPushButton(QStringLiteral("删除公告"), this))
    , m_chooseLink(new QLabel(QStringLiteral("<a href=\"#\">选择此用户公告做为系统公告</a>"), this))
    , m_contextMenu(new QMenu(QStringLiteral("公告菜单"), this))
{
    m_list->setObjectName(QStringLiteral("id1030"));
    // Extended selection lets several notices be deleted at once; the other commands use only the
    // first selected row.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->InsertColumn(QStringLiteral("日期"), 80);
    m_list->InsertColumn(QStringLiteral("用户名"), 100);
    m_list->InsertColumn(QStringLiteral("公告标题"), 280);

    m_deleteButton->setObjectName(QStringLiteral("id1031"));
    // Not an auto default button, so pressing Enter inside the sheet does not trigger a delete.
    m_deleteButton->setAutoDefault(false);
    m_deleteButton->setEnabled(false);
    m_chooseLink->setObjectName(QStringLiteral("id1048"));
    m_chooseLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);

    AddMenuCommand(m_contextMenu, 32802, QStringLiteral("显示公告详情(&D)"), this,
                   &CNoticeFormPage::ShowDetailsOfSelection);
    AddMenuCommand(m_contextMenu, 32782, QStringLiteral("复制用户名(&U)"), this,
                   &CNoticeFormPage::CopyUserName);
    AddMenuCommand(m_contextMenu, 32783, QStringLiteral("复制公告标题(&N)"), this,
                   &CNoticeFormPage::CopyTitle);

    LayOutListPage(this, m_list, m_deleteButton, m_chooseLink);

    // The returned click watcher is used below for double clicks, which open the details of the
    // row.
    CListItemClicks *clicks = FollowListClicks(m_list, m_deleteButton, m_contextMenu);
    connect(clicks, &CListItemClicks::rowDoubleClicked, this, &CNoticeFormPage::ShowDetails);
    connect(m_deleteButton, &QPushButton::clicked, this, &CNoticeFormPage::DeleteSelected);
    connect(m_chooseLink, &QLabel::linkActivated, this,
            &CNoticeFormPage::ChooseSelectedAsSystemNotice);
}

CNoticeFormPage::~CNoticeFormPage() = default;

void CNoticeFormPage::Load()
{
    // Load disables the button because the list is refilled with nothing selected. Reload leaves
    // the button alone because it also runs while the sheet is open.
    m_deleteButton->setEnabled(false);
    Reload();
}

bool CNoticeFormPage::Reload()
{
    m_list->clear();
    // Open is tried on every reload. On failure the list stays empty, since it was cleared just
    // above.
    if (!m_db.Open()) {
        // Reloads also come from the network while this box is open: one box at a time.
        if (!m_bReportingOpenFailure) {
            m_bReportingOpenFailure = true;
            ShowMessageBox(this, QStringLiteral("数据库打开出错，请检查数据库文件！"),
                           QStringLiteral("错误提示"), MessageIcon::Error);
            m_bReportingOpenFailure = false;
        }
        return false;
    }
    auto statement = m_db.Prepare(QString::fromLatin1(UserStatements::SelectNoticeListForAdmin));
    // Parameter 1 is the administrator's name, which keeps the administrator's own notice out of
    // the list.
    statement->BindText(1, m_core.AdminName());
    // The Column values double as result-column indexes: the query returns date, user name and
    // title in the same order as the list.
    while (statement->NextRow()) {
        const QString title = statement->ColumnText(kTitleColumn);
        // A notice with an empty title is not listed at all.
        if (title.isEmpty())
            continue;
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(kDateColumn, statement->ColumnText(kDateColumn));
        item->setText(kUserNameColumn, statement->ColumnText(kUserNameColumn));
        item->setText(kTitleColumn, title);
    }
    return true;
}

int CNoticeFormPage::RequireSelection()
{
    return RequireSelectedRow(this, m_list, QStringLiteral("请先选择一条公告！"));
}

void CNoticeFormPage::ShowDetailsOfSelection()
{
    const int row = RequireSelection();
    if (row >= 0)
        ShowDetails(row);
}

void CNoticeFormPage::ShowDetails(int row)
{
    const QTreeWidgetItem *item = m_list->topLevelItem(row);
    // A row past the end of the list gives null. A database that cannot be opened ends the call
    // silently here, unlike Reload.
    if (!item || !m_db.Open())
        return;
    const QString userName = item->text(kUserNameColumn);
    auto statement = m_db.Prepare(QString::fromLatin1(UserStatements::SelectNoticeOfUser));
    statement->BindText(1, userName);
    if (!statement->NextRow())
        return;   // deleted meanwhile
    CUserNoticeShow details(this);
    details.SetNotice(userName, statement->ColumnText(0), statement->ColumnText(1),
                      statement->ColumnText(2));
    // The statement is released before the modal exec, so it is not held for as long as the dialog
    // runs.
    statement.reset();
    details.exec();
}

void CNoticeFormPage::CopyColumn(int column)
{
    const int row = RequireSelection();
    if (row >= 0)
        SetClipboardText(m_list->topLevelItem(row)->text(column));
}

void CNoticeFormPage::CopyUserName()
{
    CopyColumn(kUserNameColumn);
}

void CNoticeFormPage::CopyTitle()
{
    CopyColumn(kTitleColumn);
}

void CNoticeFormPage::DeleteSelected()
{
    const QStringList names =
        TakeRowsToDelete(this, m_list, m_db, kUserNameColumn,
                         QStringLiteral("是否确定要删除选中的用户公告？"),
                         QStringLiteral("请先选择要删除的公告！"));
    // An empty list means there is nothing to delete, so the core is not called.
    if (names.isEmpty())
        return;
    // The core goes through the names from the last to the first, in one transaction.
    m_core.DeleteNotices(names);
}

void CNoticeFormPage::ChooseSelectedAsSystemNotice()
{
    const int row = RequireSelection();
    if (row >= 0)
        emit systemNoticeChosen(m_list->topLevelItem(row)->text(kUserNameColumn));
}

bool CNoticeFormPage::ReadNoticeDetail(const QString &userName, QString *text)
{
    if (!m_db.Open())
        return false;
    *text = SelectNoticeDetail(m_db, userName);
    return true;
}

} // namespace Dunmoor
