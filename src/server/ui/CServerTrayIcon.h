#pragma once

#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The server's notification-area icon (tip "Brellow局域网聊天室(服务器端)") with its menu:
// start or stop the server (command 1029), show the window (1036), end the program (1013).
// A double click asks to show the window. Where the desktop has no notification area the icon
// is not there, and the window must not hide itself (IsAvailable tells).
class CServerTrayIcon : public QObject
{
    Q_OBJECT
public:
    explicit CServerTrayIcon(QObject *parent = nullptr);
    ~CServerTrayIcon() override;

    static QString ToolTipText() { return QStringLiteral("Brellow局域网聊天室(服务器端)"); }

    bool IsAvailable() const;
    void Show();
    void Hide();
    // The first item reads "关闭服务器" while the server runs, "开启服务器" otherwise.
    void SetServerRunning(bool running);

    QMenu *Menu() const { return m_menu; }
    QAction *StartStopAction() const { return m_startStop; }
    QAction *ShowWindowAction() const { return m_showWindow; }
    QAction *ExitAction() const { return m_exit; }

signals:
    void startStopRequested();
    void showWindowRequested();
    void exitRequested();

private:
    QSystemTrayIcon *m_icon;
    QMenu *m_menu;
    QAction *m_startStop;
    QAction *m_showWindow;
    QAction *m_exit;
};
