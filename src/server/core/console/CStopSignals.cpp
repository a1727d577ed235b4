/*
 * Installs SIGINT and SIGTERM handlers that write the signal number as one byte into a pipe. A
 * QSocketNotifier watches the pipe's read end, so OnSignalByte emits stopRequested on the event
 * loop. The pipe is global because the handler has no object. A second instance finds it open and
 * installs nothing.
 */
#include "CStopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

extern "C" void onStopSignal(int signalNumber)
{
    // write may change errno; restoring it keeps the errno of the interrupted code intact.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

void setStopHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

CStopSignals::CStopSignals(QObject *parent) : QObject(parent)
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CStopSignals::OnSignalByte);
    setStopHandler(onStopSignal);
}

CStopSignals::~CStopSignals()
{
    if (!m_notifier)
        return;
    setStopHandler(SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void CStopSignals::OnSignalByte()
{
    unsigned char byte = 0;
    // The read end is non-blocking, so the loop drains every queued byte and ends when the pipe is
    // empty.
    while (::read(g_pipe[0], &byte, 1) == 1)
        emit stopRequested(byte);
}
