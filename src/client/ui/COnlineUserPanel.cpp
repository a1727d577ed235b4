/*
 * Shows a read-only system notice above a one-column list that mirrors the online user model. The
 * list is rebuilt whenever the model resets or gains or loses rows; when only data changes, just
 * the icons are refreshed. One QMenu serves every row: MenuForRow selects the row and relabels the
 * shield action first, and the chat and shield actions then act on whatever row is selected. Chat
 * emits privateChatRequested with that row's name, and shielding is handed to the model.
 */
#include "COnlineUserPanel.h"

#include "CNoHscrollListCtrl.h"
#include "COnlineUserModel.h"
#include "KestwickArtwork.h"
#include "MessageBox.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int kColumnWidth = 168;
constexpr int kNoticeHeight = 120;

// Any image value other than the model's blocked value gets the normal figure.
QIcon IconForImage(int image)
{
    return KestwickArtwork::Icon(image == COnlineUserModel::kBlockedIcon
                                     ? KestwickArtwork::kBlockedUserIcon
                                     : KestwickArtwork::kNormalUserIcon);
}
} // namespace

// The two actions are added to m_menu in this list, which works because members are initialised in
// declaration order and m_menu is declared before both actions.
COnlineUserPanel::COnlineUserPanel(COnlineUserModel *users, QWidget *parent)
    : QWidget(parent)
    , m_users(users)
    , m_systemNotice(new QTextEdit)
    , m_userList(new CNoHscrollListCtrl)
    , m_menu(new QMenu(this))
    , m_chatAction(m_menu->addAction(QStringLiteral("与其私聊(&S)")))
    , m_shieldAction(m_menu->addAction(QStringLiteral("屏蔽此人(&T)")))
{
    setFixedWidth(kPanelWidth);
    m_chatAction->setObjectName(QStringLiteral("cmd32784"));
    m_shieldAction->setObjectName(QStringLiteral("cmd32785"));
    m_menu->setObjectName(QStringLiteral("menu146"));
    connect(m_chatAction, &QAction::triggered, this, &COnlineUserPanel::ChatWithSelected);
    connect(m_shieldAction, &QAction::triggered, this, &COnlineUserPanel::ToggleShieldOfSelected);

    auto *noticeGroup = new QGroupBox(QStringLiteral("系统公告："));
    noticeGroup->setObjectName(QStringLiteral("id1035"));
    m_systemNotice->setObjectName(QStringLiteral("id1021"));
    m_systemNotice->setReadOnly(true);
    m_systemNotice->setLineWrapMode(QTextEdit::WidgetWidth);
    m_systemNotice->setFixedHeight(kNoticeHeight);
    auto *noticeLayout = new QVBoxLayout(noticeGroup);
    noticeLayout->addWidget(m_systemNotice);

    auto *usersGroup = new QGroupBox(QStringLiteral("在线用户："));
    usersGroup->setObjectName(QStringLiteral("id1036"));
    m_userList->setObjectName(QStringLiteral("id1020"));
    m_userList->InsertColumn(QString(), kColumnWidth);
    m_userList->setHeaderHidden(true);
    m_userList->setRootIsDecorated(false);
    m_userList->setIconSize(QSize(16, 16));
    // Without CustomContextMenu the list would not emit customContextMenuRequested, and
    // OnContextMenu would never run.
    m_userList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_userList, &QWidget::customContextMenuRequested, this, &COnlineUserPanel::OnContextMenu);
    auto *usersLayout = new QVBoxLayout(usersGroup);
    usersLayout->addWidget(m_userList);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(noticeGroup);
    layout->addWidget(usersGroup, 1);

    // Structural changes rebuild the whole list, while dataChanged only repaints icons.
    connect(m_users, &QAbstractItemModel::modelReset, this, &COnlineUserPanel::Refresh);
    connect(m_users, &QAbstractItemModel::rowsInserted, this, &COnlineUserPanel::Refresh);
    connect(m_users, &QAbstractItemModel::rowsRemoved, this, &COnlineUserPanel::Refresh);
    connect(m_users, &QAbstractItemModel::dataChanged, this, &COnlineUserPanel::RefreshIcons);
    // Fills the list from whatever the model already holds when the panel is built.
    Refresh();
}

void COnlineUserPanel::SetSystemNotice(const QString &text)
{
    m_systemNotice->setPlainText(text);
}

void COnlineUserPanel::Refresh()
{
    // The selection is remembered by name, because clear() deletes every item and with it the
    // current-item pointer.
    const QString selected = m_userList->currentItem() ? m_userList->currentItem()->text(0) : QString();
    m_userList->clear();
    for (int row = 0; row < m_users->rowCount(); ++row) {
        auto *item = new QTreeWidgetItem(m_userList, {m_users->NameAt(row)});
        item->setIcon(0, IconForImage(m_users->IconAt(row)));
    }
    // Keep the person's selection when the user is still online.
    const int again = m_users->RowOf(selected);
    // Items are added in model order, so the model row is also the list index. For example, if the
    // selected name was at row 3 and an earlier user left, RowOf finds it at row 2, and item 2 is
    // selected again.
    if (!selected.isEmpty() && again >= 0)
        m_userList->setCurrentItem(m_userList->topLevelItem(again));
}

void COnlineUserPanel::RefreshIcons()
{
    // Icons are matched to items by row index, which only lines up while the list and the model
    // have the same number of rows; otherwise a full rebuild is needed.
    if (m_userList->topLevelItemCount() != m_users->rowCount()) {
        Refresh();
        return;
    }
    for (int row = 0; row < m_users->rowCount(); ++row)
        m_userList->topLevelItem(row)->setIcon(0, IconForImage(m_users->IconAt(row)));
}

int COnlineUserPanel::SelectedRow() const
{
    const QList<QTreeWidgetItem *> items = m_userList->selectedItems();
    // The top-level index equals the model row because Refresh builds the items in model order.
    return items.isEmpty() ? -1 : m_userList->indexOfTopLevelItem(items.first());
}

QMenu *COnlineUserPanel::MenuForRow(int row)
{
    // Out-of-range rows and the entry whose name equals the own name get no menu, so nobody can
    // chat with or shield themselves.
    if (row < 0 || row >= m_users->rowCount() || m_users->NameAt(row) == m_users->OwnName())
        return nullptr;
    m_userList->setCurrentItem(m_userList->topLevelItem(row));
    // Whether a user is shielded is read from the row's icon value, so the label follows the same
    // value that picks the red sign.
    const bool shielded = m_users->IconAt(row) == COnlineUserModel::kBlockedIcon;
    m_shieldAction->setText(shielded ? QStringLiteral("取消屏蔽(&T)") : QStringLiteral("屏蔽此人(&T)"));
    return m_menu;
}

void COnlineUserPanel::OnContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = m_userList->itemAt(pos);
    if (!item)
        return;
    // itemAt works in viewport coordinates, so the menu position is mapped from the viewport, not
    // from the list; popup() returns at once.
    if (QMenu *menu = MenuForRow(m_userList->indexOfTopLevelItem(item)))
        menu->popup(m_userList->viewport()->mapToGlobal(pos));
}

void COnlineUserPanel::ChatWithSelected()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowMessageBox(this, QStringLiteral("请先选择用户！"), QStringLiteral("提示信息"),
                       MessageIcon::Information);
        return;
    }
    emit privateChatRequested(m_users->NameAt(row));
}

void COnlineUserPanel::ToggleShieldOfSelected()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowMessageBox(this, QStringLiteral("请先选择用户！"), QStringLiteral("提示信息"),
                       MessageIcon::Information);
        return;
    }
    // The model decides what shielding changes; the panel only passes the row.
    m_users->ToggleShield(row);
}
