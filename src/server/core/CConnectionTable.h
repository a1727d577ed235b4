#pragma once

#include "UserInfo.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <vector>

// The table of open connections, in the order of acceptance, and the sending side of the server.
// Records are queued per connection and written together once per pass of the event loop, so a
// burst of messages costs one gathered write per recipient instead of one write per record.
class CConnectionTable : public QObject
{
    Q_OBJECT

public:
    explicit CConnectionTable(QObject *parent = nullptr);
    ~CConnectionTable() override;

    int Count() const { return int(m_entries.size()); }
    const UserInfo &At(int index) const { return m_entries[index]; }
    UserInfo &At(int index) { return m_entries[index]; }

    // Appends an entry without a name for an accepted descriptor; returns the entry's id.
    quint64 Append(qintptr descriptor, const QString &ip);
    int FindSocket(qintptr sock) const;
    int FindId(quint64 id) const;
    // First logged-in entry with exactly this name, or -1.
    int FindName(const QString &name) const;
    QStringList OnlineNames() const;

    void SendTo(int index, const QByteArray &record);
    void SendToAll(const QByteArray &record);

    // Removes the entry. closeAfterFlush: its queued records still go out before the connection
    // closes (kick, account deletion); otherwise it closes at once.
    void Remove(int index, bool closeAfterFlush);
    // Closes every connection at once, lingering ones included, and empties the table.
    void CloseAll();

signals:
    void recordsReady(quint64 id);
    void connectionLost(quint64 id);

private:
    void ScheduleFlush(CClientConnection *connection);
    void FlushScheduled();
    void DropLingering(quint64 id);

    QVector<UserInfo> m_entries;
    std::vector<QPointer<CClientConnection>> m_toFlush;
    bool m_flushPosted = false;
    QList<CClientConnection *> m_lingering;
    quint64 m_nextId = 1;
};
