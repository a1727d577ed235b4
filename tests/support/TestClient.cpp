/*
 * Implements the test client. The socket's readyRead feeds onReadyRead, which cuts the byte stream
 * into fixed-size records, appends them to the inbox and emits recordReceived for each. Every
 * blocking call goes through waitUntil, which runs a local event loop until a condition on the
 * inbox or the socket state holds or the deadline passes. nextRecord, waitForCode, login,
 * registerUser and sync all take from the same inbox, so a record taken by one is not seen by
 * another. The static builders set the code and the named fields, passing passwords through
 * ScramblePassword.
 */
#include "TestClient.h"

#include "PasswordScramble.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

TestClient::TestClient(QObject *parent) : QObject(parent)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, &TestClient::onReadyRead);
}

TestClient::~TestClient()
{
    // abort drops the connection at once and discards unsent data, where disconnectFromHost would
    // wait for it to be written.
    m_socket.abort();
}

bool TestClient::connectTo(quint16 port, const QHostAddress &address, int timeoutMs)
{
    m_socket.connectToHost(address, port);
    return waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; },
                     timeoutMs);
}

bool TestClient::isConnected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

void TestClient::close()
{
    m_socket.disconnectFromHost();
    // Clearing the flag makes a later sync use the pre-login barrier.
    m_loggedIn = false;
}

bool TestClient::waitForDisconnected(int timeoutMs)
{
    return waitUntil([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; },
                     timeoutMs);
}

void TestClient::send(const PacketInfo &record)
{
    sendRaw(record.bytes());
}

void TestClient::sendRaw(const QByteArray &bytes)
{
    m_socket.write(bytes);
    // Flushing hands the bytes to the socket now instead of when the event loop next runs, so
    // pieces sent one after another leave in the order written.
    m_socket.flush();
}

void TestClient::onReadyRead()
{
    m_buffer.append(m_socket.readAll());
    // Whole records are read from a running offset, and the consumed prefix is removed once at the
    // end. A trailing partial record stays in m_buffer until a later read completes it; with 2.5
    // records' worth of bytes, two are appended and half a record is kept.
    qsizetype offset = 0;
    while (m_buffer.size() - offset >= PacketInfo::kSize) {
        PacketInfo record;
        PacketInfo::fromBytes(m_buffer.mid(offset, PacketInfo::kSize), &record);
        offset += PacketInfo::kSize;
        m_inbox.append(record);
        emit recordReceived(record);
    }
    m_buffer.remove(0, offset);
}

bool TestClient::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    // A condition that already holds returns at once without entering the loop, even with a
    // timeout of 0.
    if (condition())
        return true;
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer poll;
    // Woken by every record and state change, and now and then by the timer as a safety net.
    connect(this, &TestClient::recordReceived, &loop, &QEventLoop::quit);
    connect(&m_socket, &QTcpSocket::stateChanged, &loop, &QEventLoop::quit);
    connect(&poll, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The 20 ms tick makes sure the deadline is checked even when no record or state change
    // arrives.
    poll.start(20);
    while (!condition()) {
        // The deadline is only checked between loop runs, so a wait can overrun by up to one tick.
        if (deadline.hasExpired())
            return false;
        loop.exec();
    }
    return true;
}

bool TestClient::nextRecord(PacketInfo *out, int timeoutMs)
{
    if (!waitUntil([this] { return !m_inbox.isEmpty(); }, timeoutMs))
        return false;
    const PacketInfo record = m_inbox.takeFirst();
    if (out)
        *out = record;
    return true;
}

bool TestClient::waitForCode(qint32 code, PacketInfo *out, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        PacketInfo record;
        // A single deadline covers the whole search, and each nextRecord gets only what remains of
        // it; the value is clamped so nothing negative is passed. Records with other codes are
        // discarded.
        if (!nextRecord(&record, int(qMax<qint64>(0, deadline.remainingTime()))))
            return false;
        if (record.code() == code) {
            if (out)
                *out = record;
            return true;
        }
    }
}

bool TestClient::waitForCount(int count, int timeoutMs)
{
    return waitUntil([this, count] { return m_inbox.size() >= count; }, timeoutMs);
}

QList<qint32> TestClient::inboxCodes() const
{
    QList<qint32> codes;
    for (const PacketInfo &record : m_inbox)
        codes.append(record.code());
    return codes;
}

QList<PacketInfo> TestClient::takeAll()
{
    QList<PacketInfo> all;
    all.swap(m_inbox);
    return all;
}

bool TestClient::sync(int timeoutMs)
{
    // The barrier's answer differs by state: logged in, a notice request answered with
    // kNoticeContent; otherwise a login for an unknown account answered with kLoginNoSuchUser.
    // Both answers carry the unknown name, which tells them apart from other records.
    const qint32 answer = m_loggedIn ? qint32(kNoticeContent) : qint32(kLoginNoSuchUser);
    send(m_loggedIn ? noticeRequestRecord(unknownAccountName())
                    : loginRecord(unknownAccountName(), QStringLiteral("x")));
    if (!waitUntil(
            [this, answer] {
                for (const PacketInfo &record : m_inbox) {
                    if (record.code() == answer && record.userName() == unknownAccountName())
                        return true;
                }
                return false;
            },
            timeoutMs))
        return false;
    // Only one matching record is removed, the newest, and earlier records keep their order.
    for (qsizetype i = m_inbox.size() - 1; i >= 0; --i) {
        if (m_inbox[i].code() == answer && m_inbox[i].userName() == unknownAccountName()) {
            m_inbox.removeAt(i);
            break;
        }
    }
    return true;
}

bool TestClient::login(const QString &name, const QString &password, PacketInfo *reply,
                       int timeoutMs)
{
    send(loginRecord(name, password));
    PacketInfo answer;
    // The first record in the inbox is taken as the answer whatever its code, so anything older
    // still waiting would be read in its place.
    if (!nextRecord(&answer, timeoutMs))
        return false;
    if (reply)
        *reply = answer;
    // A failed login also clears the flag set by an earlier successful one.
    m_loggedIn = answer.code() == kLoginAccepted;
    return m_loggedIn;
}

qint32 TestClient::registerUser(const QString &name, const QString &password, int timeoutMs)
{
    send(registerRecord(name, password));
    PacketInfo answer;
    return nextRecord(&answer, timeoutMs) ? answer.code() : -1;
}

PacketInfo TestClient::loginRecord(const QString &name, const QString &password)
{
    PacketInfo record;
    record.setCode(kLogin);
    record.setUserName(name);
    record.setPassword(ScramblePassword(password));
    return record;
}

PacketInfo TestClient::registerRecord(const QString &name, const QString &password)
{
    PacketInfo record;
    record.setCode(kRegister);
    record.setUserName(name);
    record.setPassword(ScramblePassword(password));
    return record;
}

PacketInfo TestClient::passwordChangeRecord(const QString &name, const QString &oldPassword,
                                            const QString &newPassword)
{
    PacketInfo record;
    record.setCode(kChangePassword);
    record.setUserName(name);
    record.setPassword(ScramblePassword(oldPassword));
    // The new password is scrambled as well and travels in the text field.
    record.setText(ScramblePassword(newPassword));
    return record;
}

PacketInfo TestClient::noticeUpdateRecord(const QString &name, const QString &title,
                                          const QString &text)
{
    PacketInfo record;
    record.setCode(kUpdateNotice);
    record.setUserName(name);
    record.setTitle(title);
    record.setText(text);
    return record;
}

PacketInfo TestClient::noticeRequestRecord(const QString &name)
{
    PacketInfo record;
    record.setCode(kNoticeContent);
    record.setUserName(name);
    return record;
}

PacketInfo TestClient::publicChatRecord(const QString &sender, const QString &text)
{
    PacketInfo record;
    record.setCode(kPublicChat);
    record.setUserName(sender);
    ChatFont font;
    font.color = 0x00FF00;
    record.setChatFont(font);
    record.setText(text);
    return record;
}

PacketInfo TestClient::privateChatRecord(const QString &recipient, const QString &text)
{
    // Only the code differs from a public chat, so the user-name field holds the recipient here.
    PacketInfo record = publicChatRecord(recipient, text);
    record.setCode(kPrivateChat);
    return record;
}
