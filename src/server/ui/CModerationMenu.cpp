/*
 * Owns the online list's context menu and turns its three actions into work on the selected row.
 * Private chat picks the chat target combo entry, mute asks the core to toggle the user's stored
 * mute state, and kick removes the row and asks the core to kick. ShowAt runs on the list's
 * customContextMenuRequested signal and relabels the mute action for the clicked row before the
 * menu pops up.
 */
#include "CModerationMenu.h"

#include "COnlineUserRows.h"

#include "CServerCore.h"
#include "MessageBox.h"

#include <QComboBox>
#include <QMenu>
#include <QTreeWidget>

namespace {
QString MuteText() { return QStringLiteral("禁止发言(&X)"); }
QString UnmuteText() { return QStringLiteral("取消禁言(&T)"); }
}

CModerationMenu::CModerationMenu(CServerCore &core, QTreeWidget *onlineList, QComboBox *chatTarget,
                                 QWidget *owner)
    : QObject(owner), m_core(core), m_list(onlineList), m_chatTarget(chatTarget), m_owner(owner),
      m_menu(new QMenu(QStringLiteral("在线用户"), owner))
{
    m_menu->setObjectName(QStringLiteral("menu143"));
    m_privateChat = m_menu->addAction(QStringLiteral("与其私聊(&S)"));
    m_privateChat->setObjectName(QStringLiteral("cmd32792"));
    m_mute = m_menu->addAction(MuteText());
    m_mute->setObjectName(QStringLiteral("cmd32793"));
    m_kick = m_menu->addAction(QStringLiteral("踢出此人(&T)"));
    m_kick->setObjectName(QStringLiteral("cmd32794"));
    connect(m_privateChat, &QAction::triggered, this, &CModerationMenu::OnPrivateChat);
    connect(m_mute, &QAction::triggered, this, &CModerationMenu::OnToggleMute);
    connect(m_kick, &QAction::triggered, this, &CModerationMenu::OnKick);
    // The list emits this only when its context-menu policy is Qt::CustomContextMenu.
    connect(m_list, &QWidget::customContextMenuRequested, this, &CModerationMenu::ShowAt);
}

CModerationMenu::~CModerationMenu() = default;

bool CModerationMenu::ShowAt(const QPoint &pos)
{
    QTreeWidgetItem *row = m_list->itemAt(pos);
    if (!row)
        return false;
    // Making the clicked row current also selects it in the usual selection modes, so SelectedName
    // then returns this row's user.
    m_list->setCurrentItem(row);
    m_mute->setText(COnlineUserRows::IsMuted(row) ? UnmuteText() : MuteText());
    // popup, not exec: records keep arriving while the menu is open.
    m_menu->popup(m_list->viewport()->mapToGlobal(pos));
    return true;
}

bool CModerationMenu::SelectedName(QString *name)
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        ShowMessageBox(m_owner, QStringLiteral("请先选择用户！"), QStringLiteral("提示信息"),
                       MessageIcon::Information);
        return false;
    }
    *name = COnlineUserRows::Name(selected.first());
    return true;
}

void CModerationMenu::OnPrivateChat()
{
    QString name;
    if (!SelectedName(&name))
        return;
    // Index 0 is skipped. An existing entry for the name is reused, so repeated choices never add
    // duplicates; otherwise the name is appended and selected.
    for (int i = 1; i < m_chatTarget->count(); ++i) {
        if (m_chatTarget->itemText(i) == name) {
            m_chatTarget->setCurrentIndex(i);
            return;
        }
    }
    m_chatTarget->addItem(name);
    m_chatTarget->setCurrentIndex(m_chatTarget->count() - 1);
}

void CModerationMenu::OnToggleMute()
{
    QString name;
    if (!SelectedName(&name))
        return;
    // The row changes when the core reports the stored change (userMuteChanged), so it never
    // shows a state the database does not hold.
    m_core.ToggleUserMuted(name);
}

void CModerationMenu::OnKick()
{
    // The confirmation comes first: Cancel or closing the box returns before the selection is
    // checked.
    if (ShowMessageBox(m_owner, QStringLiteral("是否确定要踢出该用户？"), QStringLiteral("提示信息"),
                       MessageIcon::Warning, QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    QString name;
    if (!SelectedName(&name))
        return;
    COnlineUserRows::Remove(m_list, name);
    m_core.KickUser(name);
}
