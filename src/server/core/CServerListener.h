#pragma once

#include <QHostAddress>
#include <QString>
#include <QTcpServer>

// The listening socket. Accepted connections come out as bare descriptors (the connection table
// serves them itself, without QTcpSocket). Listens with the largest backlog the system allows, so
// a crowd connecting at once is not dropped into SYN retransmits.
class CServerListener : public QTcpServer
{
    Q_OBJECT

public:
    explicit CServerListener(QObject *parent = nullptr);

    // The system's largest listen backlog (net.core.somaxconn, else SOMAXCONN).
    static int SystemBacklog();
    // Raises the soft open-file limit to the hard limit, so thousands of connections fit.
    static void RaiseOpenFileLimit();
    // The peer's IPv4 address as dotted text (an IPv4-mapped IPv6 peer gives its IPv4 part).
    static QString PeerAddress(qintptr descriptor);

signals:
    void descriptorAccepted(qintptr descriptor);

protected:
    void incomingConnection(qintptr descriptor) override;
};
