/*
 * Owns one client socket and moves bytes through it without blocking. Readiness notifiers drive
 * OnReadable, which fills the RecordReader and signals recordsReady. Outgoing records pile up in
 * m_queue until Flush writes them with gathered sendmsg calls; the write notifier stays on only
 * while bytes remain. The state moves from Open either to Lost (failure or overflow, reported by a
 * queued lost signal) or to Closing (CloseAfterFlush: drain, half-close, wait for the peer or the
 * linger timer). Closing leads to Closed and the finished signal. CloseNow is the only place the
 * descriptor is closed, and it runs at most once.
 */
#include "CClientConnection.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {
// Reads per readiness event: enough for a burst, small enough that one flooding peer cannot
// starve the others (the notifier fires again for the rest).
constexpr int kReadsPerEvent = 4;
// On the stack of ReadAvailable; four full chunks, 256 KiB, is the most one event takes.
constexpr size_t kReadChunk = 64 * 1024;
// Records gathered into one write.
constexpr int kRecordsPerWrite = 64;
}

CClientConnection::CClientConnection(qintptr descriptor, quint64 id, QObject *parent)
    : QObject(parent), m_descriptor(descriptor), m_id(id)
{
    // The read flags are kept and only O_NONBLOCK is added.
    const int flags = ::fcntl(int(descriptor), F_GETFL);
    ::fcntl(int(descriptor), F_SETFL, flags | O_NONBLOCK);
    // Chat records are small and should leave at once.
    const int one = 1;
    ::setsockopt(int(descriptor), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    m_readNotifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &CClientConnection::OnReadable);
    m_writeNotifier = new QSocketNotifier(descriptor, QSocketNotifier::Write, this);
    // Off until something is queued: a socket that is always writable would fire without pause.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &CClientConnection::OnWritable);

    m_lingerTimer.setSingleShot(true);
    m_lingerTimer.setInterval(kLingerMs);
    // FinishClosing acts only in Closing, so a stray timeout after another close does nothing.
    connect(&m_lingerTimer, &QTimer::timeout, this, &CClientConnection::FinishClosing);
}

CClientConnection::~CClientConnection()
{
    // The descriptor is owned, so destruction closes it unless it is already closed.
    CloseNow();
}

void CClientConnection::HoldReading()
{
    m_held = true;
    // In Closing reading must stay on to see the peer's close, so only Open connections are held.
    if (m_state == State::Open)
        m_readNotifier->setEnabled(false);
}

void CClientConnection::ResumeReading()
{
    m_held = false;
    if (m_state == State::Open)
        m_readNotifier->setEnabled(true);
}

bool CClientConnection::Queue(const QByteArray &record)
{
    if (m_state != State::Open)
        return false;
    // The check includes the new record: with 8 MiB less 100 bytes unsent, a 200-byte record gives
    // the connection up, and that record is not queued.
    if (m_unsentBytes + record.size() > kMaxUnsentBytes) {
        MarkLost();
        return false;
    }
    m_queue.push_back(record);
    m_unsentBytes += record.size();
    return true;
}

void CClientConnection::Flush()
{
    if (m_state != State::Open && m_state != State::Closing)
        return;
    if (!WriteQueued()) {
        // While closing, a write error ends the close at once (finished), not as a loss.
        if (m_state == State::Closing)
            FinishClosing();
        else
            MarkLost();
        return;
    }
    UpdateWriteNotifier();
    // The write side is shut only once, and only after the last queued byte has left.
    if (m_state == State::Closing && m_queue.empty() && !m_sendShutDown) {
        // Everything is out: a FIN tells the peer, and we wait for its close.
        ::shutdown(int(m_descriptor), SHUT_WR);
        m_sendShutDown = true;
    }
}

void CClientConnection::CloseAfterFlush()
{
    if (m_state != State::Open)
        return;
    m_state = State::Closing;
    m_held = false;
    // Partly received request bytes are discarded; the connection answers nothing more.
    m_reader.clear();
    // Reading goes on only to notice the peer's close; whatever it still sends is discarded.
    m_readNotifier->setEnabled(true);
    m_lingerTimer.start();
    Flush();
}

void CClientConnection::CloseNow()
{
    if (m_state == State::Closed)
        return;
    // Set first, so every later call sees Closed and returns.
    m_state = State::Closed;
    m_lingerTimer.stop();
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    ::close(int(m_descriptor));
    m_queue.clear();
    m_unsentBytes = 0;
    m_headOffset = 0;
}

void CClientConnection::OnReadable()
{
    // Everything read here is thrown away. EAGAIN waits for more. Zero or another error means the
    // peer closed, so the close completes.
    if (m_state == State::Closing) {
        char scratch[4096];
        for (;;) {
            const ssize_t n = ::recv(int(m_descriptor), scratch, sizeof scratch, 0);
            if (n > 0)
                continue;
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            FinishClosing();   // end of stream or error
            return;
        }
    }
    // A held connection leaves its bytes in the kernel; ResumeReading re-enables the notifier,
    // which fires again while data waits.
    if (m_state != State::Open || m_held)
        return;
    const bool open = ReadAvailable();
    // Records read before an end of stream are still announced before the loss is reported.
    if (HasWholeRecord())
        emit recordsReady(m_id);
    if (!open)
        MarkLost();
}

void CClientConnection::OnWritable()
{
    Flush();
}

bool CClientConnection::ReadAvailable()
{
    char buffer[kReadChunk];
    for (int i = 0; i < kReadsPerEvent;) {
        const ssize_t n = ::recv(int(m_descriptor), buffer, sizeof buffer, 0);
        if (n > 0) {
            m_reader.append(buffer, n);
            // A short read means the socket is drained for now.
            if (size_t(n) < sizeof buffer)
                return true;
            ++i;
            continue;
        }
        if (n == 0)
            return false;
        // EINTR does not count toward the four reads.
        if (errno == EINTR)
            continue;
        // EAGAIN means nothing is left; any other error is reported as a closed stream.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    return true;
}

bool CClientConnection::WriteQueued()
{
    while (!m_queue.empty()) {
        iovec parts[kRecordsPerWrite];
        int count = 0;
        size_t total = 0;
        for (auto it = m_queue.begin(); it != m_queue.end() && count < kRecordsPerWrite;
             ++it, ++count) {
            // Only the first record can be partly written; the rest of its bytes start at
            // m_headOffset.
            const qsizetype skip = count == 0 ? m_headOffset : 0;
            parts[count].iov_base = const_cast<char *>(it->constData() + skip);
            parts[count].iov_len = size_t(it->size() - skip);
            total += parts[count].iov_len;
        }
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = size_t(count);
        // sendmsg is writev with flags: MSG_NOSIGNAL keeps a vanished peer from raising SIGPIPE.
        const ssize_t written = ::sendmsg(int(m_descriptor), &message, MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        m_unsentBytes -= written;
        // Consumes written bytes record by record. Example: records of 100 and 200 bytes, offset
        // 30, 150 written: the first 70 pop it, and the remaining 80 leave the offset at 80 in the
        // second.
        qsizetype left = written;
        while (left > 0) {
            const qsizetype rest = m_queue.front().size() - m_headOffset;
            if (left >= rest) {
                left -= rest;
                m_queue.pop_front();
                m_headOffset = 0;
            } else {
                m_headOffset += left;
                left = 0;
            }
        }
        // A full write with more than 64 records queued loops again for the next batch.
        if (size_t(written) < total)
            return true;   // the socket is full; the write notifier takes over
    }
    return true;
}

void CClientConnection::UpdateWriteNotifier()
{
    m_writeNotifier->setEnabled(!m_queue.empty());
}

void CClientConnection::MarkLost()
{
    // Only Open connections can be lost; Closing ones end through FinishClosing. The descriptor
    // stays open until CloseNow.
    if (m_state != State::Open)
        return;
    m_state = State::Lost;
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    m_queue.clear();
    m_unsentBytes = 0;
    m_headOffset = 0;
    // Reported from the event loop, so no caller sees the table change under its feet.
    QMetaObject::invokeMethod(this, [this] { emit lost(m_id); }, Qt::QueuedConnection);
}

void CClientConnection::FinishClosing()
{
    if (m_state != State::Closing)
        return;
    CloseNow();
    // Emitted after the descriptor is closed, so the receiver may delete the object.
    emit finished(m_id);
}
