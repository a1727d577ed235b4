#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class QMenu;
class QTimer;
class QWidget;

// The main window's notification-area icon (id 128, tip "Brellow局域网聊天室") with its menu
// ("显示界面", "关闭程序") and the animation that announces private messages while the window is
// hidden: every 500 ms the icon alternates between 145 and 149, starting from 128 with 145;
// stopping puts 128 back.
class CKestwickTray : public QObject
{
    Q_OBJECT
public:
    static constexpr int kAnimationPeriodMs = 500;

    explicit CKestwickTray(QWidget *window);
    ~CKestwickTray() override;

    // Whether the desktop has a notification area; without one the window minimises instead of
    // hiding. Tests may force the answer.
    static bool IsAvailable();
    static void SetAvailabilityOverride(int available); // -1: ask the desktop, 0/1: forced

    void StartAnimation();
    void StopAnimation();
    bool IsAnimating() const;
    // The resource number of the picture showing now: 128, 145 or 149.
    int CurrentIconId() const { return m_nIconId; }

    QMenu *Menu() const { return m_menu; }
    QSystemTrayIcon *TrayIcon() const { return m_trayIcon; }

signals:
    // "显示界面" or a double click on the icon.
    void showRequested();
    // "关闭程序".
    void closeRequested();

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    void OnTimer();
    void SetIcon(int id);

    QWidget *m_window;
    QSystemTrayIcon *m_trayIcon;
    QMenu *m_menu;
    QTimer *m_timer;
    int m_nIconId;
};
