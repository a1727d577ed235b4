/*
 * Runs one request-and-reply round trip on a new TCP connection, driven by socket signals instead
 * of blocking. Start creates the socket and arms the timer for the connect; OnConnected sends the
 * request and rearms the timer for the reply; OnReadyRead gathers bytes in the RecordReader until
 * one whole record is there. A non-null m_sock means an attempt is running. On a reply the socket
 * moves to m_answered, so that a replyReceived handler can take it with TakeSocket. Errors and
 * timeouts all go through Fail, which emits failed at most once per attempt.
 */
#include "CRecordExchange.h"

#include <QPointer>
#include <QTcpSocket>

CRecordExchange::CRecordExchange(QObject *parent)
    : QObject(parent)
{
    // One single-shot timer serves both phases: it is restarted with the connect interval here and
    // with the reply interval after the send.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CRecordExchange::OnTimeout);
}

CRecordExchange::~CRecordExchange()
{
    Cancel();
    delete m_answered;
}

bool CRecordExchange::Start(const QHostAddress &address, quint16 port, const PacketInfo &request)
{
    if (IsRunning())
        return false;
    // Drops any answered socket left over from an earlier attempt before the new one starts.
    delete m_answered;
    m_answered = nullptr;
    m_request = request;
    m_reader.clear();
    m_bConnected = false;

    m_sock = new QTcpSocket(this);
    connect(m_sock, &QTcpSocket::connected, this, &CRecordExchange::OnConnected);
    connect(m_sock, &QTcpSocket::readyRead, this, &CRecordExchange::OnReadyRead);
    connect(m_sock, &QTcpSocket::errorOccurred, this, &CRecordExchange::OnSocketError);
    m_timer.start(m_nConnectTimeoutMs);
    // Connect on the next turn of the event loop, so that even an immediate failure is reported
    // after the caller has seen Start() return.
    QPointer<QTcpSocket> sock = m_sock;
    QMetaObject::invokeMethod(
        this,
        [this, sock, address, port]() {
            // Skips the connect when the attempt was cancelled or replaced before this queued call
            // runs.
            if (sock && sock == m_sock)
                m_sock->connectToHost(address, port);
        },
        Qt::QueuedConnection);
    return true;
}

void CRecordExchange::Cancel()
{
    m_timer.stop();
    DropSocket();
}

QTcpSocket *CRecordExchange::TakeSocket()
{
    QTcpSocket *sock = m_answered;
    m_answered = nullptr;
    if (sock)
        sock->setParent(nullptr);
    return sock;
}

void CRecordExchange::OnConnected()
{
    m_bConnected = true;
    // Anything but the full record size counts as a failed send.
    if (m_sock->write(m_request.bytes()) != PacketInfo::kSize) {
        Fail(Failure::SendFailed);
        return;
    }
    m_timer.start(m_nReplyTimeoutMs);
}

void CRecordExchange::OnReadyRead()
{
    // Read only up to the end of the reply: what follows it belongs to whoever takes the socket.
    const qint64 missing = PacketInfo::kSize - m_reader.pendingBytes();
    // Reading at most the missing bytes leaves whatever follows the record in the socket, which
    // keeps TakeSocket's promise.
    m_reader.append(m_sock->read(missing));
    PacketInfo reply;
    // An incomplete record just waits for more data; the reply timer keeps running meanwhile.
    if (!m_reader.takeRecord(&reply))
        return;

    m_timer.stop();
    m_answered = m_sock;
    m_sock = nullptr;
    // Clearing m_sock makes IsRunning false before the signal, and disconnecting keeps later
    // errors on the handed-over socket away from Fail.
    m_answered->disconnect(this);

    // The handler may delete the exchange; the QPointer tells whether this object still exists
    // before its members are touched.
    QPointer<CRecordExchange> alive(this);
    emit replyReceived(reply);
    if (alive && m_answered) {
        // Nobody took the connection: it ends with the exchange.
        m_answered->abort();
        m_answered->deleteLater();
        m_answered = nullptr;
    }
}

void CRecordExchange::OnSocketError()
{
    // An error before the connect finished is a connect failure; after it, a receive failure,
    // including errors during the send.
    Fail(m_bConnected ? Failure::ReceiveFailed : Failure::ConnectFailed);
}

void CRecordExchange::OnTimeout()
{
    Fail(m_bConnected ? Failure::ReceiveFailed : Failure::ConnectFailed);
}

void CRecordExchange::Fail(Failure failure)
{
    // Once the socket is dropped this returns at once, so a timeout and a socket error cannot both
    // emit failed.
    if (!IsRunning())
        return;
    m_timer.stop();
    DropSocket();
    emit failed(failure);
}

void CRecordExchange::DropSocket()
{
    if (!m_sock)
        return;
    QTcpSocket *sock = m_sock;
    m_sock = nullptr;
    // Disconnecting before abort keeps the error that abort may raise from re-entering Fail;
    // deleteLater is used since this can run inside the socket's own signal.
    sock->disconnect(this);
    sock->abort();
    sock->deleteLater();
}
