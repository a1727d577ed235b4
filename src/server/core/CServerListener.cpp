/*
 * Wraps QTcpServer so accepted sockets leave only as raw descriptors, and adds Linux helpers for
 * the listen backlog, the open-file limit and a descriptor's peer address.
 */
#include "CServerListener.h"

#include <QFile>

#include <sys/resource.h>
#include <sys/socket.h>

CServerListener::CServerListener(QObject *parent) : QTcpServer(parent)
{
    setListenBacklogSize(SystemBacklog());
}

int CServerListener::SystemBacklog()
{
    QFile file(QStringLiteral("/proc/sys/net/core/somaxconn"));
    if (file.open(QIODevice::ReadOnly)) {
        bool ok = false;
        // A file holding "4096\n" gives 4096; an unreadable file, text or 0 falls back to
        // SOMAXCONN.
        const int value = file.readAll().trimmed().toInt(&ok);
        if (ok && value > 0)
            return value;
    }
    return SOMAXCONN;
}

void CServerListener::RaiseOpenFileLimit()
{
    rlimit limit{};
    // Nothing changes when getrlimit fails or the soft limit already equals the hard one.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

QString CServerListener::PeerAddress(qintptr descriptor)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr *>(&storage), &length) != 0)
        return QString();
    const QHostAddress address(reinterpret_cast<const sockaddr *>(&storage));
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : address.toString();
}

void CServerListener::incomingConnection(qintptr descriptor)
{
    // The base class is not called, so QTcpServer creates no socket of its own for the descriptor.
    emit descriptorAccepted(descriptor);
}
