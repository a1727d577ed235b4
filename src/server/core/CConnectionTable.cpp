/*
 * Keeps the accepted connections in order and fans out records to them. Each entry owns a
 * CClientConnection whose recordsReady and lost signals are forwarded as the table's own. Sends
 * queue into the connection and put it, once, on a flush list that one queued FlushScheduled call
 * writes out per event-loop pass. Removing an entry either closes its connection at once or parks
 * it in m_lingering until finished, when DropLingering deletes it.
 */
#include "CConnectionTable.h"

#include "CClientConnection.h"

CConnectionTable::CConnectionTable(QObject *parent) : QObject(parent) {}

CConnectionTable::~CConnectionTable()
{
    CloseAll();
}

quint64 CConnectionTable::Append(qintptr descriptor, const QString &ip)
{
    UserInfo entry;
    entry.ip = ip;
    entry.sock = descriptor;
    // Ids start at 1 and only grow, so unlike descriptors, which the system reuses after a close,
    // an id never names two connections.
    entry.id = m_nextId++;
    // Parented to the table, which receives its signals through the connections below.
    entry.connection = new CClientConnection(descriptor, entry.id, this);
    connect(entry.connection, &CClientConnection::recordsReady, this,
            &CConnectionTable::recordsReady);
    connect(entry.connection, &CClientConnection::lost, this, &CConnectionTable::connectionLost);
    m_entries.append(entry);
    return entry.id;
}

int CConnectionTable::FindSocket(qintptr sock) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].sock == sock)
            return i;
    }
    return -1;
}

int CConnectionTable::FindId(quint64 id) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == id)
            return i;
    }
    return -1;
}

int CConnectionTable::FindName(const QString &name) const
{
    // Unnamed entries are not logged in; the guard keeps an empty name from matching them.
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name == name)
            return i;
    }
    return -1;
}

QStringList CConnectionTable::OnlineNames() const
{
    QStringList names;
    for (const UserInfo &entry : m_entries) {
        if (!entry.name.isEmpty())
            names.append(entry.name);
    }
    return names;
}

void CConnectionTable::SendTo(int index, const QByteArray &record)
{
    if (index < 0 || index >= m_entries.size())
        return;
    CClientConnection *connection = m_entries[index].connection;
    // A connection that refused the record (lost, closed or overflowing) is not scheduled.
    if (connection->Queue(record))
        ScheduleFlush(connection);
}

void CConnectionTable::SendToAll(const QByteArray &record)
{
    for (const UserInfo &entry : std::as_const(m_entries)) {
        // The same shared buffer is queued for every logged-in entry; unnamed connections get
        // nothing.
        if (!entry.name.isEmpty() && entry.connection->Queue(record))
            ScheduleFlush(entry.connection);
    }
}

void CConnectionTable::Remove(int index, bool closeAfterFlush)
{
    if (index < 0 || index >= m_entries.size())
        return;
    CClientConnection *connection = m_entries[index].connection;
    // The entry leaves the table first; disconnecting the signals keeps a late recordsReady or
    // lost from reaching the table for an index it no longer has.
    m_entries.removeAt(index);
    disconnect(connection, &CClientConnection::recordsReady, this, nullptr);
    disconnect(connection, &CClientConnection::lost, this, nullptr);
    // Only an Open connection can linger; a lost one has nothing left to send and is closed now.
    if (closeAfterFlush && connection->IsUsable()) {
        m_lingering.append(connection);
        connect(connection, &CClientConnection::finished, this, &CConnectionTable::DropLingering);
        connection->CloseAfterFlush();
        return;
    }
    connection->CloseNow();
    // deleteLater, not delete: the call may come from within one of the connection's own signals.
    connection->deleteLater();
}

void CConnectionTable::CloseAll()
{
    for (const UserInfo &entry : std::as_const(m_entries)) {
        entry.connection->CloseNow();
        entry.connection->deleteLater();
    }
    m_entries.clear();
    for (CClientConnection *connection : std::as_const(m_lingering)) {
        connection->CloseNow();
        connection->deleteLater();
    }
    m_lingering.clear();
}

void CConnectionTable::ScheduleFlush(CClientConnection *connection)
{
    // The flag keeps a connection from entering the list twice however many records it is sent.
    if (connection->IsFlushScheduled())
        return;
    connection->SetFlushScheduled(true);
    m_toFlush.emplace_back(connection);
    // One posted call per pass, however many connections are waiting.
    if (!m_flushPosted) {
        m_flushPosted = true;
        QMetaObject::invokeMethod(this, &CConnectionTable::FlushScheduled, Qt::QueuedConnection);
    }
}

void CConnectionTable::FlushScheduled()
{
    m_flushPosted = false;
    std::vector<QPointer<CClientConnection>> batch;
    // Taking the list first lets a flush schedule again into a fresh list for the next pass.
    batch.swap(m_toFlush);
    for (const QPointer<CClientConnection> &connection : batch) {
        // QPointer becomes null for a connection deleted since it was scheduled.
        if (!connection)
            continue;
        connection->SetFlushScheduled(false);
        connection->Flush();
    }
}

void CConnectionTable::DropLingering(quint64 id)
{
    for (int i = 0; i < m_lingering.size(); ++i) {
        if (m_lingering[i]->Id() == id) {
            // Deleted later because finished is emitted from inside the connection's own call.
            m_lingering.takeAt(i)->deleteLater();
            return;
        }
    }
}
