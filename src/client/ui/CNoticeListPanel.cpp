/*
 * Shows the session's notices as a three-column list and, through a context menu and double click,
 * copies a notice's user name or title or asks the session for its content. The list is rebuilt
 * from the model on every reset, insertion, removal or data change. Each command works on the
 * selected row; when content is passed to ShowDetails, it fills the single detail dialog from that
 * row, and accepting that dialog emits privateChatRequested for the dialog's user.
 */
#include "CNoticeListPanel.h"

#include "CKestwickSession.h"
#include "CLoginState.h"
#include "CNoHscrollListCtrl.h"
#include "Clipboard.h"
#include "MessageBox.h"
#include "userpages/CUserNoticeShow.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QVBoxLayout>

CNoticeListPanel::CNoticeListPanel(CKestwickSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_list(new CNoHscrollListCtrl)
    , m_menu(new QMenu(this))
    , m_detail(new Kestwick::CUserNoticeShow(session.State().m_strUserName, this))
{
    setFixedWidth(kPanelWidth);
    m_menu->setObjectName(QStringLiteral("menu143"));
    QAction *details = m_menu->addAction(QStringLiteral("显示公告详情(&D)"));
    details->setObjectName(QStringLiteral("cmd32791"));
    QAction *copyUser = m_menu->addAction(QStringLiteral("复制用户名(&U)"));
    copyUser->setObjectName(QStringLiteral("cmd32780"));
    QAction *copyTitle = m_menu->addAction(QStringLiteral("复制公告标题(&N)"));
    copyTitle->setObjectName(QStringLiteral("cmd32781"));
    connect(details, &QAction::triggered, this, &CNoticeListPanel::RequestSelectedDetails);
    connect(copyUser, &QAction::triggered, this, &CNoticeListPanel::CopySelectedUserName);
    connect(copyTitle, &QAction::triggered, this, &CNoticeListPanel::CopySelectedTitle);

    auto *group = new QGroupBox(QStringLiteral("公告列表："));
    group->setObjectName(QStringLiteral("id1037"));
    m_list->setObjectName(QStringLiteral("id1024"));
    m_list->InsertColumn(QStringLiteral("日期"), 80);
    m_list->InsertColumn(QStringLiteral("用户名"), 100);
    m_list->InsertColumn(QStringLiteral("公告标题"), 278);
    m_list->setRootIsDecorated(false);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &CNoticeListPanel::OnContextMenu);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // The row is made current first, so that ShowDetails, which reads the selection, later
        // finds the row this request was made for.
        m_list->setCurrentItem(item);
        m_session.RequestNoticeContent(item->text(CNoticeListModel::UserColumn));
    });
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_list);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);

    CNoticeListModel *notices = m_session.Notices();
    connect(notices, &QAbstractItemModel::modelReset, this, &CNoticeListPanel::Refresh);
    connect(notices, &QAbstractItemModel::rowsInserted, this, &CNoticeListPanel::Refresh);
    connect(notices, &QAbstractItemModel::rowsRemoved, this, &CNoticeListPanel::Refresh);
    connect(notices, &QAbstractItemModel::dataChanged, this, &CNoticeListPanel::Refresh);
    connect(m_detail, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted)
            emit privateChatRequested(m_detail->UserName());
    });
    // Fills the list once for notices already in the model before any signal arrives.
    Refresh();
}

void CNoticeListPanel::Refresh()
{
    // Each change rebuilds every row, so the current selection does not survive a refresh.
    m_list->clear();
    for (const NoticeListEntry &entry : m_session.Notices()->Entries())
        new QTreeWidgetItem(m_list, {entry.date, entry.userName, entry.title});
}

int CNoticeListPanel::SelectedRow() const
{
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    // Rows are top-level items only, so the index follows the model's entry order in which Refresh
    // added them.
    return items.isEmpty() ? -1 : m_list->indexOfTopLevelItem(items.first());
}

int CNoticeListPanel::SelectedRowOrTell()
{
    const int row = SelectedRow();
    if (row < 0)
        ShowMessageBox(this, QStringLiteral("请先选择一条公告！"), QStringLiteral("提示信息"),
                       MessageIcon::Information);
    // Callers stop on -1; the message has already been shown.
    return row;
}

QMenu *CNoticeListPanel::MenuForRow(int row)
{
    // Out-of-range rows, such as -1 for an item that is not top-level, give no menu.
    if (row < 0 || row >= m_list->topLevelItemCount())
        return nullptr;
    // The menu's commands read the selection, so the clicked row is made current before the menu
    // opens.
    m_list->setCurrentItem(m_list->topLevelItem(row));
    return m_menu;
}

void CNoticeListPanel::OnContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = m_list->itemAt(pos);
    // A right click on empty space finds no item and opens nothing.
    if (!item)
        return;
    if (QMenu *menu = MenuForRow(m_list->indexOfTopLevelItem(item)))
        menu->popup(m_list->viewport()->mapToGlobal(pos));
}

void CNoticeListPanel::RequestSelectedDetails()
{
    const int row = SelectedRowOrTell();
    if (row >= 0)
        m_session.RequestNoticeContent(m_list->topLevelItem(row)->text(CNoticeListModel::UserColumn));
}

void CNoticeListPanel::CopySelectedUserName()
{
    CopyColumn(CNoticeListModel::UserColumn);
}

void CNoticeListPanel::CopySelectedTitle()
{
    CopyColumn(CNoticeListModel::TitleColumn);
}

void CNoticeListPanel::CopyColumn(int column)
{
    const int row = SelectedRowOrTell();
    if (row >= 0)
        SetClipboardText(m_list->topLevelItem(row)->text(column));
}

void CNoticeListPanel::ShowDetails(const QString &content)
{
    const int row = SelectedRowOrTell();
    if (row < 0)
        return;
    const QTreeWidgetItem *item = m_list->topLevelItem(row);
    const QString owner = item->text(CNoticeListModel::UserColumn);
    // Date and title come from the list row, not from the content passed in; the last argument
    // says whether the owner is in the online-user list now.
    m_detail->SetNotice(owner, item->text(CNoticeListModel::DateColumn),
                        item->text(CNoticeListModel::TitleColumn), content,
                        m_session.OnlineUsers()->Contains(owner));
    // open() does not block; the finished connection in the constructor handles the result.
    m_detail->open();
}
