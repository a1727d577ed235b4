#include "CSingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace {
QString UserScopedName(const QString &key)
{
    // Per user: two people on one machine each run their own server window.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return user.isEmpty() ? key : key + QLatin1Char('-') + user;
}

const QByteArray kRaiseRequest = "raise\n";
}

CSingleInstance::CSingleInstance(const QString &key, QObject *parent)
    : QObject(parent), m_strKey(key)
{
}

CSingleInstance::~CSingleInstance() = default;

QString CSingleInstance::SocketName() const
{
    return UserScopedName(m_strKey);
}

bool CSingleInstance::TryBecomePrimary()
{
    if (m_lock && m_lock->isLocked())
        return true;
    // The user's runtime folder where there is one; the lock's name carries the user anyway.
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(dir + QLatin1Char('/') + SocketName() + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);   // a crashed server's lock is recognised by its dead pid
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(SocketName());   // left behind by a crashed run
    m_server->listen(SocketName());
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    return true;
}

bool CSingleInstance::NotifyPrimary(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(SocketName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRaiseRequest);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}

QWidget *CSingleInstance::FindMarkedWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->property(WindowPropertyName()).toInt() == 1)
            return window;
    }
    return nullptr;
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->readAll().contains(kRaiseRequest.trimmed()))
                return;
            emit raiseRequested();
            if (QWidget *window = FindMarkedWindow())
                RaiseWindow(window);
        });
    }
}

void CSingleInstance::RaiseWindow(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    // The dialog last shown over it (a message box, the settings sheet) comes first.
    if (QWidget *popup = QApplication::activeModalWidget(); popup && popup != window) {
        popup->raise();
        popup->activateWindow();
    }
}
