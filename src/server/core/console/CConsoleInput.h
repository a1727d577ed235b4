#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// Reads text lines (UTF-8, LF or CR LF) from a descriptor, standard input by default, on the
// event loop. At end of input it delivers a last unterminated line, stops watching and emits
// finished; nothing else happens, so the program goes on without its console.
class CConsoleInput : public QObject
{
    Q_OBJECT

public:
    explicit CConsoleInput(int descriptor = 0, QObject *parent = nullptr);
    ~CConsoleInput() override;

    bool IsFinished() const { return m_bFinished; }

signals:
    void lineReceived(const QString &line);
    void finished();

private:
    void OnReadable();
    void DeliverLines();
    void Finish();

    int m_descriptor;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_pending;
    bool m_bFinished = false;
};
