/*
 * Batches login records and writes them in one transaction when the timer fires, when 64 are
 * pending, or on destruction.
 */
#include "CLoginRecorder.h"

#include "db/CDbSQLite.h"
#include "db/UserStatements.h"

CLoginRecorder::CLoginRecorder(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kFlushDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &CLoginRecorder::Flush);
}

CLoginRecorder::~CLoginRecorder()
{
    Flush();
}

void CLoginRecorder::Record(const QString &name, const QString &ip, const QString &date)
{
    m_pending.append({name, ip, date});
    if (m_pending.size() >= kMaxPending)
        Flush();
    else if (!m_timer.isActive())
        m_timer.start();
}

void CLoginRecorder::Flush()
{
    m_timer.stop();
    if (m_pending.isEmpty())
        return;
    QList<Login> batch;
    // The batch leaves the pending list before the open, so a failed open drops it instead of
    // retrying it.
    batch.swap(m_pending);
    CDbSQLite db;
    if (!db.Open())
        return;   // informational only: the login itself has been accepted
    db.BeginTransaction();
    for (const Login &login : std::as_const(batch)) {
        db.RunStatement(QString::fromLatin1(UserStatements::RecordLogin),
                        {login.ip, login.date, login.name});
    }
    db.CommitTransaction();
}
