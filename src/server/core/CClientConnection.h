#pragma once

#include "PacketInfo.h"
#include "RecordReader.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <deque>

class QSocketNotifier;

// One accepted connection on a non-blocking descriptor: a notifier for reading, one for writing
// (enabled only while records wait), the partly received record, and a queue of records to send.
// Queued records are shared buffers, so a broadcast costs one buffer for all recipients; the
// queue goes out with one gathered write per flush.
//
// A peer that stops reading must not make the server's memory grow without bound: when the
// unsent bytes pass kMaxUnsentBytes the connection is given up (reported as lost, like a close).
class CClientConnection : public QObject
{
    Q_OBJECT

public:
    // About 780 records: far beyond what a reading client ever lets pile up.
    static constexpr qsizetype kMaxUnsentBytes = 8 * 1024 * 1024;
    // How long a connection ended by the server may take to hand out its last records.
    static constexpr int kLingerMs = 5000;

    // Takes ownership of the descriptor and makes it non-blocking.
    CClientConnection(qintptr descriptor, quint64 id, QObject *parent = nullptr);
    ~CClientConnection() override;

    qintptr Descriptor() const { return m_descriptor; }
    quint64 Id() const { return m_id; }
    // False once lost or closed: records queued then are dropped.
    bool IsUsable() const { return m_state == State::Open; }

    // The next whole received record; false when none is complete.
    bool TakeRecord(PacketInfo *out) { return m_reader.takeRecord(out); }
    bool HasWholeRecord() const { return m_reader.pendingBytes() >= PacketInfo::kSize; }

    // A held connection reads nothing (its later records wait in the kernel) until resumed.
    void HoldReading();
    void ResumeReading();
    bool IsHeld() const { return m_held; }

    // Appends a record to the send queue; needs Flush (or an enabled write notifier) to go out.
    // Returns false when the connection cannot send any more.
    bool Queue(const QByteArray &record);
    qsizetype UnsentBytes() const { return m_unsentBytes; }
    // Bookkeeping of the table's deferred flush: set while the connection waits in its list.
    bool IsFlushScheduled() const { return m_flushScheduled; }
    void SetFlushScheduled(bool scheduled) { m_flushScheduled = scheduled; }
    // Writes as much of the queue as the socket takes now; the rest waits for the write notifier.
    void Flush();

    // Stops reading requests, writes what is queued, shuts the sending side and closes once the
    // peer closes too (or after kLingerMs). Emits finished when done.
    void CloseAfterFlush();
    // Closes at once; queued records are dropped. Emits nothing.
    void CloseNow();

signals:
    // Whole records can be taken (emitted after a read).
    void recordsReady(quint64 id);
    // The peer closed, a read or write failed, or the queue overflowed. Emitted once, from the
    // event loop (never from inside Queue or Flush), so the table may change in the handler.
    void lost(quint64 id);
    // A CloseAfterFlush has completed; the object may be deleted.
    void finished(quint64 id);

private:
    enum class State { Open, Closing, Lost, Closed };

    void OnReadable();
    void OnWritable();
    // Reads what the socket has; false on end of stream or error.
    bool ReadAvailable();
    // Writes queued bytes; false on a write error.
    bool WriteQueued();
    void UpdateWriteNotifier();
    void MarkLost();
    void FinishClosing();

    qintptr m_descriptor;
    quint64 m_id;
    State m_state = State::Open;
    bool m_held = false;
    bool m_sendShutDown = false;
    bool m_flushScheduled = false;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    RecordReader m_reader;
    std::deque<QByteArray> m_queue;
    qsizetype m_headOffset = 0;   // bytes of m_queue.front() already written
    qsizetype m_unsentBytes = 0;
    QTimer m_lingerTimer;
};
