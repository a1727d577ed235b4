#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a Qt signal on the event loop (the handler only writes a byte
// into a pipe), so the server can close its connections and its database before it exits.
// One instance per process.
class CStopSignals : public QObject
{
    Q_OBJECT

public:
    explicit CStopSignals(QObject *parent = nullptr);
    ~CStopSignals() override;

    bool IsInstalled() const { return m_notifier != nullptr; }

signals:
    void stopRequested(int signalNumber);

private:
    void OnSignalByte();

    QSocketNotifier *m_notifier = nullptr;
};
