#pragma once

class CBmpPicker;
class CFormatBar;
class CKestwickSession;
class CNoticeListPanel;
class COnlineUserPanel;
class CRichEditCtrlEx;
class QAction;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

// The controls of the main window (dialog 102) and menu 136, made and laid out in one place;
// the window gives them their behaviour. Every control is named id<N>, every command cmd<N>.
struct CKestwickDlgUi
{
    // Menu 136.
    QMenuBar *menuBar = nullptr;
    QAction *myNoticeAction = nullptr;   // 32789 "个人公告(&P)"
    QAction *noticeListAction = nullptr; // 32775 "公告列表(&L)", checked while shown
    QAction *passwordAction = nullptr;   // 32777 "密码修改(&X)"
    QAction *systemAction = nullptr;     // 32787 "系统设置(&S)"
    QAction *aboutAction = nullptr;      // 32774 "关于(&A)"

    // The chat side.
    QGroupBox *chatGroup = nullptr;        // 1049
    CRichEditCtrlEx *transcript = nullptr; // 1019
    CBmpPicker *picker = nullptr;          // 1040
    CFormatBar *formatBar = nullptr;       // 1028 .. 1033
    QComboBox *targetList = nullptr;       // 1026
    CRichEditCtrlEx *input = nullptr;      // 1006
    QLabel *sendHint = nullptr;            // 1050
    QLineEdit *sendTipAnchor = nullptr;    // 1001, zero size beside "发送"
    QPushButton *closeButton = nullptr;    // 1023
    QPushButton *sendButton = nullptr;     // 1022

    // The right side: one of the two at a time.
    COnlineUserPanel *onlinePanel = nullptr; // 1035, 1021, 1036, 1020
    CNoticeListPanel *noticePanel = nullptr; // 1037, 1024

    void Build(QDialog *window, CKestwickSession &session);
};
