/*
 * Owns the notification-area icon, its two-entry context menu and a timer that flips the icon
 * between two pictures while the animation runs. Menu choices and a double click become the
 * showRequested and closeRequested signals for the window to act on; the tray itself shows or
 * closes nothing. A process-wide override lets tests decide whether a notification area exists.
 */
#include "CKestwickTray.h"

#include "KestwickArtwork.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace {
int &AvailabilityOverride()
{
    // A function-local static, so every tray shares one value: -1 asks the desktop, 0 or 1 force
    // the answer.
    static int value = -1;
    return value;
}
} // namespace

CKestwickTray::CKestwickTray(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_trayIcon(new QSystemTrayIcon(this))
    , m_menu(new QMenu(window))
    , m_timer(new QTimer(this))
    , m_nIconId(KestwickArtwork::kProgramIcon)
{
    QAction *showAction = m_menu->addAction(QStringLiteral("显示界面"));
    showAction->setObjectName(QStringLiteral("cmd1036"));
    QAction *closeAction = m_menu->addAction(QStringLiteral("关闭程序"));
    closeAction->setObjectName(QStringLiteral("cmd1023"));
    connect(showAction, &QAction::triggered, this, &CKestwickTray::showRequested);
    connect(closeAction, &QAction::triggered, this, &CKestwickTray::closeRequested);

    m_trayIcon->setIcon(KestwickArtwork::Icon(m_nIconId));
    m_trayIcon->setToolTip(QStringLiteral("Brellow局域网聊天室"));
    m_trayIcon->setContextMenu(m_menu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &CKestwickTray::OnActivated);

    m_timer->setInterval(kAnimationPeriodMs);
    connect(m_timer, &QTimer::timeout, this, &CKestwickTray::OnTimer);

    if (IsAvailable())
        m_trayIcon->show();
}

CKestwickTray::~CKestwickTray()
{
    // The icon leaves the notification area with the window.
    m_trayIcon->hide();
}

bool CKestwickTray::IsAvailable()
{
    if (AvailabilityOverride() >= 0)
        return AvailabilityOverride() != 0;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void CKestwickTray::SetAvailabilityOverride(int available)
{
    // Any negative number resets to asking the desktop and any other non-zero number counts as 1;
    // 5 stores 1.
    AvailabilityOverride() = available < 0 ? -1 : (available ? 1 : 0);
}

void CKestwickTray::StartAnimation()
{
    // A second start while running does nothing, so the period is not restarted.
    if (m_timer->isActive())
        return;
    m_timer->start();
}

void CKestwickTray::StopAnimation()
{
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    // Only the two animation pictures are replaced; stopped before the first tick, the icon is
    // still the program icon and stays.
    if (m_nIconId == KestwickArtwork::kNormalUserIcon || m_nIconId == KestwickArtwork::kBlankIcon)
        SetIcon(KestwickArtwork::kProgramIcon);
}

bool CKestwickTray::IsAnimating() const
{
    return m_timer->isActive();
}

void CKestwickTray::OnActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick)
        emit showRequested();
}

void CKestwickTray::OnTimer()
{
    // From the program icon the first tick gives the normal-user picture, then blank, then
    // normal-user again.
    SetIcon(m_nIconId == KestwickArtwork::kNormalUserIcon ? KestwickArtwork::kBlankIcon
                                                          : KestwickArtwork::kNormalUserIcon);
}

void CKestwickTray::SetIcon(int id)
{
    m_nIconId = id;
    m_trayIcon->setIcon(KestwickArtwork::Icon(id));
}
