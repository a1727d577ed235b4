/*
 * Wraps a QSystemTrayIcon whose three context-menu actions only re-emit as startStopRequested,
 * showWindowRequested and exitRequested, leaving the work to whoever connects them. A double click
 * on the icon also emits showWindowRequested.
 */
#include "CServerTrayIcon.h"

#include "ServerArtwork.h"

#include <QMenu>
#include <QSystemTrayIcon>

CServerTrayIcon::CServerTrayIcon(QObject *parent)
    : QObject(parent), m_icon(new QSystemTrayIcon(this)), m_menu(new QMenu)
{
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    m_startStop = m_menu->addAction(QStringLiteral("开启服务器"));
    m_startStop->setObjectName(QStringLiteral("cmd1029"));
    m_showWindow = m_menu->addAction(QStringLiteral("显示界面"));
    m_showWindow->setObjectName(QStringLiteral("cmd1036"));
    m_exit = m_menu->addAction(QStringLiteral("关闭程序"));
    m_exit->setObjectName(QStringLiteral("cmd1013"));
    connect(m_startStop, &QAction::triggered, this, &CServerTrayIcon::startStopRequested);
    connect(m_showWindow, &QAction::triggered, this, &CServerTrayIcon::showWindowRequested);
    connect(m_exit, &QAction::triggered, this, &CServerTrayIcon::exitRequested);

    m_icon->setIcon(ServerArtwork::ProgramIcon());
    m_icon->setToolTip(ToolTipText());
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    emit showWindowRequested();
            });
}

CServerTrayIcon::~CServerTrayIcon()
{
    // The icon is hidden before the menu it uses is deleted; the tray icon itself goes with this
    // object as its child.
    m_icon->hide();
    delete m_menu;   // a menu has no parent object to go with
}

bool CServerTrayIcon::IsAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void CServerTrayIcon::Show()
{
    // On desktops without a notification area the icon is never shown.
    if (IsAvailable())
        m_icon->show();
}

void CServerTrayIcon::Hide()
{
    m_icon->hide();
}

void CServerTrayIcon::SetServerRunning(bool running)
{
    m_startStop->setText(running ? QStringLiteral("关闭服务器") : QStringLiteral("开启服务器"));
}
