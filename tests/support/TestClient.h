#pragma once

#include "PacketInfo.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpSocket>

#include <functional>

// A loopback client of the wire protocol for tests and benchmarks: a QTcpSocket that gathers
// whole records into an inbox. Every wait runs the event loop, so a server in the same process
// keeps working meanwhile; waits end as soon as their condition holds (the timeouts are generous
// upper limits, not delays).
class TestClient : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultTimeoutMs = 20000;

    explicit TestClient(QObject *parent = nullptr);
    ~TestClient() override;

    bool connectTo(quint16 port, const QHostAddress &address = QHostAddress::LocalHost,
                   int timeoutMs = kDefaultTimeoutMs);
    bool isConnected() const;
    // Closes our side (the server sees the connection end).
    void close();
    // Waits until the server has closed the connection.
    bool waitForDisconnected(int timeoutMs = kDefaultTimeoutMs);

    void send(const PacketInfo &record);
    // Any bytes, e.g. a record in pieces; flushed at once.
    void sendRaw(const QByteArray &bytes);

    // The oldest record not yet taken, waiting for one when the inbox is empty.
    bool nextRecord(PacketInfo *out, int timeoutMs = kDefaultTimeoutMs);
    // Takes records, oldest first, until one with this code; the ones before it are dropped.
    bool waitForCode(qint32 code, PacketInfo *out = nullptr, int timeoutMs = kDefaultTimeoutMs);
    // Waits until the inbox holds at least count records.
    bool waitForCount(int count, int timeoutMs = kDefaultTimeoutMs);
    // Records received and not yet taken, oldest first.
    const QList<PacketInfo> &inbox() const { return m_inbox; }
    QList<qint32> inboxCodes() const;
    QList<PacketInfo> takeAll();
    void clearInbox() { m_inbox.clear(); }

    // Barrier: the server handles a connection's records in order, so once the answer to this
    // request is here, everything the server sent to us before it is in the inbox too. Logged in,
    // it asks for a notice (code 24); before login it tries an unknown account (code 3). The
    // barrier's own answer is removed from the inbox.
    bool sync(int timeoutMs = kDefaultTimeoutMs);

    // Sends a login (code 0) and takes the first answer. True when it is code 1; *reply (when
    // given) receives the answer. Marks the client logged in for sync().
    bool login(const QString &name, const QString &password, PacketInfo *reply = nullptr,
               int timeoutMs = kDefaultTimeoutMs);
    // Sends a registration (code 5) and returns the answer's code, or -1 without an answer.
    qint32 registerUser(const QString &name, const QString &password,
                        int timeoutMs = kDefaultTimeoutMs);
    bool isLoggedIn() const { return m_loggedIn; }
    // Name used by sync() before login: no account may carry it.
    static QString unknownAccountName() { return QStringLiteral("no such user~"); }

    // Records as a client builds them (all zero but the named fields; passwords scrambled).
    static PacketInfo loginRecord(const QString &name, const QString &password);
    static PacketInfo registerRecord(const QString &name, const QString &password);
    static PacketInfo passwordChangeRecord(const QString &name, const QString &oldPassword,
                                           const QString &newPassword);
    static PacketInfo noticeUpdateRecord(const QString &name, const QString &title,
                                         const QString &text);
    static PacketInfo noticeRequestRecord(const QString &name);
    static PacketInfo publicChatRecord(const QString &sender, const QString &text);
    static PacketInfo privateChatRecord(const QString &recipient, const QString &text);

    QTcpSocket &socket() { return m_socket; }

signals:
    void recordReceived(const PacketInfo &record);

private:
    void onReadyRead();
    bool waitUntil(const std::function<bool()> &condition, int timeoutMs);

    QTcpSocket m_socket;
    QByteArray m_buffer;
    QList<PacketInfo> m_inbox;
    bool m_loggedIn = false;
};
