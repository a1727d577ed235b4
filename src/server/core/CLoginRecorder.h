#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

// Stores the address and date of client logins. A commit costs tens of milliseconds on a busy
// disk, so logins accepted close together are written in one transaction, at most kFlushDelayMs
// after the first of them: a burst of logins then no longer stalls the relay for one commit each.
class CLoginRecorder : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFlushDelayMs = 100;
    static constexpr int kMaxPending = 64;

    explicit CLoginRecorder(QObject *parent = nullptr);
    // Writes what is still pending.
    ~CLoginRecorder() override;

    void Record(const QString &name, const QString &ip, const QString &date);
    // Writes every pending login now, in one transaction.
    void Flush();
    int PendingCount() const { return int(m_pending.size()); }

private:
    struct Login {
        QString name;
        QString ip;
        QString date;
    };

    QList<Login> m_pending;
    QTimer m_timer;
};
