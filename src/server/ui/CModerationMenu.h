#pragma once

#include <QObject>

class CServerCore;
class QAction;
class QComboBox;
class QMenu;
class QPoint;
class QTreeWidget;
class QWidget;

// The online list's context menu 143 "在线用户" and its three commands on the selected user:
// 与其私聊 (32792, make the user the chat target), 禁止发言 / 取消禁言 (32793, mute or unmute)
// and 踢出此人 (32794, kick after a confirmation). The list and the core do the rest: the core
// stores and sends, its signals update the rows.
class CModerationMenu : public QObject
{
    Q_OBJECT
public:
    CModerationMenu(CServerCore &core, QTreeWidget *onlineList, QComboBox *chatTarget,
                    QWidget *owner);
    ~CModerationMenu() override;

    QMenu *Menu() const { return m_menu; }
    QAction *PrivateChatAction() const { return m_privateChat; }
    QAction *MuteAction() const { return m_mute; }
    QAction *KickAction() const { return m_kick; }

    // Right click at pos (list viewport coordinates): no menu off the rows; otherwise the second
    // item follows the row's mute state and the menu pops up there. Returns whether it showed.
    bool ShowAt(const QPoint &pos);

    void OnPrivateChat();
    void OnToggleMute();
    void OnKick();

private:
    // The selected row's name; asks the administrator to choose one when none is selected.
    bool SelectedName(QString *name);

    CServerCore &m_core;
    QTreeWidget *m_list;
    QComboBox *m_chatTarget;
    QWidget *m_owner;
    QMenu *m_menu;
    QAction *m_privateChat;
    QAction *m_mute;
    QAction *m_kick;
};
