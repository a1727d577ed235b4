#pragma once

#include "CIniFile.h"

#include <QDialog>
#include <QSize>

class CKestwickSession;
class CKestwickTray;
class CLoginState;
class CNoticeListPanel;
class COnlineUserPanel;
class QMenu;
struct CKestwickDlgUi;

namespace Kestwick {
class CKestwickSettingsSheet;
}

// Kestwick's main window (dialog 102): the chat on the left (transcript, format bar, input box,
// send), on the right either the system notice with the online users or, after "公告列表(&L)",
// the notice list. It shows what the session reports and sends through the session; it holds no
// protocol of its own.
//
// Use after an accepted login: construct it with the login state and a session made for it (not
// started), then show() it. The constructor starts the session. Run it with show() rather than
// exec(): hiding to the notification area would end a modal loop. The window ends with
// QDialog::Rejected (finished signal) when the person confirms closing or the connection ends;
// the program ends then.
class CKestwickDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kBaseWidth = 641;
    static constexpr int kBaseHeight = 525;
    static constexpr int kNoticePanelExtraWidth = 294;
    static constexpr int kInputLimit = 2500;

    CKestwickDlg(CLoginState &state, CKestwickSession &session, QWidget *parent = nullptr);
    ~CKestwickDlg() override;

    // "发送" and Ctrl+Enter: muted gives the red line, an empty text a balloon tip at the send
    // button; a text the record cannot carry whole is refused with a message, the input kept.
    void SendChatMessage();

    // "公告列表(&L)": shows or hides the notice list panel; the window grows or shrinks by 294
    // pixels and its minimum size follows (935 x 525 shown, 641 x 525 hidden).
    void ToggleNoticeList();
    bool IsNoticeListShown() const { return m_bNoticeList; }
    QSize MinimumTrackSize() const { return m_sizeMinTrack; }

    // Opens the settings sheet at a page (0 notice, 1 password, 2 system) without waiting for
    // it; when it closes with OK the close and alert settings are read again.
    void OpenSettings(int page);
    Kestwick::CKestwickSettingsSheet *SettingsSheet() const { return m_sheet; }

    // Closing: the confirmation of "关闭", Escape and the tray's "关闭程序".
    void ConfirmClose();
    // Hides to the notification area (minimises where there is none).
    void HideToTray();
    // Shows the window again from the notification area and stops the icon animation.
    void ShowFromTray();
    bool IsHiddenToTray() const { return m_bHidden; }
    CKestwickTray *Tray() const { return m_tray; }

    // Mirrors of the user's settings.
    int IsCloseExit() const { return m_nIsCloseExit; }
    int IsFlash() const { return m_nIsFlash; }
    int IsIconFlash() const { return m_nIsIconFlash; }

signals:
    // The taskbar entry was asked to draw attention (a private message while not active).
    void taskbarAlerted();

public slots:
    // Escape asks, as "关闭" does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetUp();
    void ConnectControls();
    void ConnectSession();
    void LoadUserSettings();
    void ReadAlertSettings();
    void OnPrivateMessageAlert();
    void OnNoticeContent(const QString &userName, const QString &content);
    void OnConnectionEnded(const QString &caption, const QString &text, int icon);
    void StartPrivateChat(const QString &name);
    void EndWindow();
    void ShowAbout();

    CLoginState &m_state;
    CKestwickSession &m_session;
    CKestwickDlgUi *m_ui;
    CIniFile m_userIni;
    int m_nIsCloseExit = 1;
    int m_nIsFlash = 1;
    int m_nIsIconFlash = 1;
    bool m_bNoticeList = false;
    bool m_bHidden = false;
    bool m_bEnding = false;
    QSize m_sizeMinTrack;
    CKestwickTray *m_tray;
    Kestwick::CKestwickSettingsSheet *m_sheet;
};
