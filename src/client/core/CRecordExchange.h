#pragma once

#include "PacketInfo.h"
#include "RecordReader.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// One request and its direct reply on a fresh connection, without blocking the event loop:
// connect (given up after a few seconds), send one record, wait for one whole record.
// Deleting the exchange while it runs aborts the connection quietly.
class CRecordExchange : public QObject
{
    Q_OBJECT

public:
    enum class Failure {
        ConnectFailed,
        SendFailed,
        ReceiveFailed,
    };
    Q_ENUM(Failure)

    static constexpr int kDefaultConnectTimeoutMs = 4000;
    static constexpr int kDefaultReplyTimeoutMs = 10000;

    explicit CRecordExchange(QObject *parent = nullptr);
    ~CRecordExchange() override;

    void SetConnectTimeout(int ms) { m_nConnectTimeoutMs = ms; }
    void SetReplyTimeout(int ms) { m_nReplyTimeoutMs = ms; }

    // Starts an attempt; false (and nothing started) while one is running.
    bool Start(const QHostAddress &address, quint16 port, const PacketInfo &request);
    bool IsRunning() const { return m_sock != nullptr; }
    // Stops a running attempt without emitting anything.
    void Cancel();

    // After replyReceived: the still open connection, handed over to the caller (who owns it
    // from then on). Bytes after the reply stay unread in the socket. Null otherwise.
    QTcpSocket *TakeSocket();

signals:
    void replyReceived(const PacketInfo &reply);
    void failed(CRecordExchange::Failure failure);

private:
    void OnConnected();
    void OnReadyRead();
    void OnSocketError();
    void OnTimeout();
    void Fail(Failure failure);
    void DropSocket();

    QTcpSocket *m_sock = nullptr;
    QTcpSocket *m_answered = nullptr;
    PacketInfo m_request;
    RecordReader m_reader;
    QTimer m_timer;
    bool m_bConnected = false;
    int m_nConnectTimeoutMs = kDefaultConnectTimeoutMs;
    int m_nReplyTimeoutMs = kDefaultReplyTimeoutMs;
};
