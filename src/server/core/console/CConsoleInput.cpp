/*
 * Collects bytes from the descriptor as the event loop reports it readable, cuts them into lines
 * at each LF and hands each one out through lineReceived. OnReadable reads, DeliverLines splits
 * the buffered bytes, and Finish runs once, at end of input or on a read error, sending any
 * unterminated remainder before finished.
 */
#include "CConsoleInput.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

CConsoleInput::CConsoleInput(int descriptor, QObject *parent)
    : QObject(parent), m_descriptor(descriptor)
{
    m_notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CConsoleInput::OnReadable);
}

CConsoleInput::~CConsoleInput() = default;

void CConsoleInput::OnReadable()
{
    // One read per notification: the descriptor is readable, so this does not block, and a
    // console that sends a lot cannot starve the server's connections.
    char buffer[4096];
    const ssize_t count = ::read(m_descriptor, buffer, sizeof buffer);
    if (count > 0) {
        m_pending.append(buffer, qsizetype(count));
        DeliverLines();
        return;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    // Zero bytes (end of input) or any read error other than an interruption or an empty
    // non-blocking read ends the console.
    Finish();
}

void CConsoleInput::DeliverLines()
{
    qsizetype newline;
    // Example: pending "who\r\nsay h" gives "who" with its CR dropped and keeps "say h" until its
    // LF arrives or input ends.
    while (!m_bFinished && (newline = m_pending.indexOf('\n')) >= 0) {
        QByteArray line = m_pending.left(newline);
        m_pending.remove(0, newline + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        emit lineReceived(QString::fromUtf8(line));
    }
}

void CConsoleInput::Finish()
{
    if (m_bFinished)
        return;
    m_notifier->setEnabled(false);
    if (!m_pending.isEmpty()) {
        QByteArray line = m_pending;
        m_pending.clear();
        if (line.endsWith('\r'))
            line.chop(1);
        emit lineReceived(QString::fromUtf8(line));
    }
    m_bFinished = true;
    emit finished();
}
