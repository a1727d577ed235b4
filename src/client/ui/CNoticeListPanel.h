#pragma once

#include <QWidget>

class CKestwickSession;
class CNoHscrollListCtrl;
class QAction;
class QMenu;

namespace Kestwick {
class CUserNoticeShow;
}

// The right side of the main window while "公告列表(&L)" is checked: the notice list (1024 in
// group 1037) with its context menu (menu 143). It asks the server for a notice's content and,
// when the answer comes, shows it in the notice detail window (dialog 151).
class CNoticeListPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 484;

    CNoticeListPanel(CKestwickSession &session, QWidget *parent = nullptr);

    CNoHscrollListCtrl *NoticeList() const { return m_list; }
    Kestwick::CUserNoticeShow *DetailWindow() const { return m_detail; }
    // The menu for a row (null beside the rows); selects the row.
    QMenu *MenuForRow(int row);

    // "显示公告详情(&D)" (32791): asks for the selected notice's content.
    void RequestSelectedDetails();
    // "复制用户名(&U)" (32780) and "复制公告标题(&N)" (32781).
    void CopySelectedUserName();
    void CopySelectedTitle();

    // The server's answer: shown with the selected row's date, owner and title (modal, but
    // without blocking the caller).
    void ShowDetails(const QString &content);

signals:
    // The person chose "→与其私聊" in the detail window.
    void privateChatRequested(const QString &name);

private:
    void Refresh();
    void OnContextMenu(const QPoint &pos);
    int SelectedRow() const;
    // The selected row, or -1 after telling the person to pick one.
    int SelectedRowOrTell();
    void CopyColumn(int column);

    CKestwickSession &m_session;
    CNoHscrollListCtrl *m_list;
    QMenu *m_menu;
    Kestwick::CUserNoticeShow *m_detail;
};
