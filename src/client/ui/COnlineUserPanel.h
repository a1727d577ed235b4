#pragma once

#include <QWidget>

class CNoHscrollListCtrl;
class COnlineUserModel;
class QAction;
class QMenu;
class QTextEdit;

// The right side of the main window while the notice list is hidden: the system notice (1021 in
// group 1035) above the online users (1020 in group 1036). The list mirrors the session's online
// model, with the icon of each entry; its context menu (menu 146) starts a private chat or
// shields and unshields a user.
class COnlineUserPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 190;

    explicit COnlineUserPanel(COnlineUserModel *users, QWidget *parent = nullptr);

    void SetSystemNotice(const QString &text);
    QTextEdit *SystemNoticeView() const { return m_systemNotice; }
    CNoHscrollListCtrl *UserList() const { return m_userList; }

    // The menu for a row (null for the own entry or no entry): "与其私聊(&S)" and
    // "屏蔽此人(&T)" / "取消屏蔽(&T)" as the entry's shield asks. Selects the row.
    QMenu *MenuForRow(int row);
    // "与其私聊(&S)" (32784) and "屏蔽此人(&T)" (32785) on the selected entry; without one,
    // the message "请先选择用户！".
    void ChatWithSelected();
    void ToggleShieldOfSelected();

signals:
    void privateChatRequested(const QString &name);

private:
    void Refresh();
    void RefreshIcons();
    void OnContextMenu(const QPoint &pos);
    int SelectedRow() const;

    COnlineUserModel *m_users;
    QTextEdit *m_systemNotice;
    CNoHscrollListCtrl *m_userList;
    QMenu *m_menu;
    QAction *m_chatAction;
    QAction *m_shieldAction;
};
