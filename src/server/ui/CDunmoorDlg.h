#pragma once

#include "CDunmoorDlgControls.h"

#include <QDialog>

class CDunmoorSettingsSheet;
class CModerationMenu;
class CServerCore;
class CServerTrayIcon;
class QMenuBar;
struct ChatFont;
enum class ServerMessageIcon;

// Dunmoor's main window (dialog 102): the chat area with transcript, format bar and input box on
// the left, the server status and the online list on the right, menu 133 for the administration
// sheet and the about box, and the notification-area icon. The window shows what the core reports
// (its signals) and calls the core for everything the administrator does; it holds no protocol or
// database code of its own.
class CDunmoorDlg : public QDialog
{
    Q_OBJECT
public:
    static const char *WindowPropertyName() { return "BrellowServerApp"; }

    // The core must outlive the window; it is loaded (settings, filters, address) here.
    explicit CDunmoorDlg(CServerCore &core, QWidget *parent = nullptr);
    ~CDunmoorDlg() override;

    const CDunmoorDlgControls &Controls() const { return m_ctl; }
    QMenuBar *MenuBar() const { return m_menuBar; }
    CServerTrayIcon *TrayIcon() const { return m_tray; }
    CModerationMenu *Moderation() const { return m_moderation; }
    CDunmoorSettingsSheet *Sheet() const { return m_sheet; }

    // Command 1029: checks the port, then starts the server, or stops it after a confirmation.
    void OnStartStop();
    // Command 1012 (also Ctrl+Enter in the input box): the administrator's message.
    void OnSend();
    // Command 1036: shows the window again (from the tray).
    void OnShowWindow();
    // The six administration commands of menu 133 open the sheet at their page.
    void OnSheetCommand(int command);
    void OnAbout();
    // After the sheet closed with OK: the core re-reads and recomputes, the window follows.
    void ApplySheetResults();
    // The caption's close button: hides the window when IsCloseExit is 0, otherwise closes it.
    void OnCaptionClose();

public slots:
    // Enter outside the input box: nothing.
    void accept() override;
    // Escape, "关闭", the tray's "关闭程序": asks first while the server runs, then ends.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenu();
    void ConnectCore();
    void LoadSettings();
    void OnPortEdited();
    // Reads the port field; a port outside 1024..65535 is refused with a balloon tip and the
    // field then shows 65535.
    bool CheckPort(quint16 *port);
    void ShowPortTip();
    void HideToTray();

    void OnChatMessage(const QString &header, quint32 headerColor, const QString &body,
                       const ChatFont &font);
    void OnUserLeft(const QString &name);
    void OnUserMuteChanged(const QString &name, bool muted);
    void OnRunningChanged(bool running);
    void OnCoreMessageBox(const QString &caption, const QString &text, ServerMessageIcon icon);

    CServerCore &m_core;
    CDunmoorDlgControls m_ctl;
    QMenuBar *m_menuBar = nullptr;
    CServerTrayIcon *m_tray = nullptr;
    CModerationMenu *m_moderation = nullptr;
    CDunmoorSettingsSheet *m_sheet = nullptr;
};
