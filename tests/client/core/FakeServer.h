#pragma once

// A tiny server for the client's tests, on real loopback sockets: accepts one client, gathers
// the records it sends and sends whatever the test wants. Header-only (no Q_OBJECT) so that
// several test programs can include it.

#include "PacketInfo.h"
#include "RecordReader.h"

#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

class FakeServer
{
public:
    static constexpr int kWaitMs = 20000;

    FakeServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this]() {
            while (QTcpSocket *sock = m_server.nextPendingConnection()) {
                if (m_client) {
                    delete sock; // one client at a time
                    continue;
                }
                m_client = sock;
                m_bDisconnected = false;
                QObject::connect(sock, &QTcpSocket::readyRead, [this]() { ReadPending(); });
                QObject::connect(sock, &QTcpSocket::disconnected,
                                 [this]() { m_bDisconnected = true; });
            }
        });
    }

    bool Listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 Port() const { return m_server.serverPort(); }
    static quint32 Address() { return 0x7F000001; }

    bool WaitForClient() { return QTest::qWaitFor([this]() { return bool(m_client); }, kWaitMs); }
    bool WaitForRecords(int count)
    {
        return QTest::qWaitFor([this, count]() { return m_received.size() >= count; }, kWaitMs);
    }
    // The client closed its side (or aborted).
    bool WaitForClientGone()
    {
        return QTest::qWaitFor([this]() { return m_bDisconnected; }, kWaitMs);
    }
    bool ClientGone() const { return m_bDisconnected; }

    const QList<PacketInfo> &Received() const { return m_received; }

    void Send(const PacketInfo &record) { SendRaw(record.bytes()); }
    void SendRaw(const QByteArray &bytes)
    {
        m_client->write(bytes);
        m_client->flush();
    }
    // Drops the accepted client and gets ready for the next one.
    void CloseClient()
    {
        if (m_client) {
            m_client->disconnectFromHost();
            m_client->deleteLater();
        }
        m_client = nullptr;
        m_reader.clear();
        m_received.clear();
    }

    static PacketInfo Record(qint32 code, const QString &userName = QString(),
                             const QString &text = QString())
    {
        PacketInfo record;
        record.setCode(code);
        record.setUserName(userName);
        record.setText(text);
        return record;
    }

private:
    void ReadPending()
    {
        m_reader.append(m_client->readAll());
        PacketInfo record;
        while (m_reader.takeRecord(&record))
            m_received.append(record);
    }

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    RecordReader m_reader;
    QList<PacketInfo> m_received;
    bool m_bDisconnected = false;
};

// A loopback port that takes no connection: its accept queue is full, so a connect attempt gets
// no answer at all (like an address where nothing replies).
class SilentPort
{
public:
    bool Open()
    {
        m_server.setListenBacklogSize(0);
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            return false;
        m_server.pauseAccepting();
        m_filler = std::make_unique<QTcpSocket>();
        m_filler->connectToHost(QHostAddress::LocalHost, m_server.serverPort());
        return m_filler->waitForConnected(FakeServer::kWaitMs);
    }
    quint16 Port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_filler;
};

// A port where nobody listens (it was free a moment ago).
inline quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A port a connection attempt fails on: one nobody listens on, or a silent one.
class UnreachablePort
{
public:
    bool Open(bool silent)
    {
        if (!silent) {
            m_port = ClosedPort();
            return true;
        }
        if (!m_silent.Open())
            return false;
        m_port = m_silent.Port();
        return true;
    }
    quint16 Port() const { return m_port; }

private:
    SilentPort m_silent;
    quint16 m_port = 0;
};
