/*
 * Serves notice requests from logged-in clients. An update is written for the connection's own
 * name. It is answered with a result code, and on success the notice list is rebuilt and
 * broadcast, along with the system notice when the name is the configured notice user. A content
 * request returns one user's notice detail, and BuildNoticeList reads the list of clients' notices
 * from the database.
 */
#include "CNoticeRequests.h"

#include "CServerCore.h"
#include "ListFitting.h"
#include "UserQueries.h"
#include "db/CDbSQLite.h"
#include "db/DbDate.h"
#include "db/UserStatements.h"

namespace {
// Ends every entry of the notice list; a title holding it would break the list for everybody.
const QString kNoticeEntryEnd = QStringLiteral("/#");
}

CNoticeRequests::CNoticeRequests(CServerCore &core) : m_core(core) {}

void CNoticeRequests::HandleNoticeUpdate(int index, PacketInfo record)
{
    const QString name = m_core.Connection(index).name;   // never the record's userName
    if (name.isEmpty())
        return;
    const QString title = record.title();
    const QString text = record.text();
    qint32 result = kNoticeNotUpdated;
    // A title holding the entry end is refused and answered with kNoticeNotUpdated.
    if (!title.contains(kNoticeEntryEnd)) {
        CDbSQLite db;
        if (!db.Open()) {
            m_core.ShowDatabaseOpenError();
            // On a failed open the box is shown and no answer is sent.
            return;
        }
        if (UserQueries::Exists(db, name)) {
            db.BeginTransaction();
            const bool updated =
                db.RunStatement(QString::fromLatin1(UserStatements::UpdateNoticeByName),
                                {CurrentDbDate(), title, text, name});
            if (db.CommitTransaction() && updated)
                result = kNoticeUpdated;
        }
    }
    record.setCode(result);
    // The answer is the request itself, with the code replaced and the password cleared.
    record.setPassword(QString());
    m_core.SendTo(index, record);
    if (result != kNoticeUpdated)
        return;

    emit m_core.noticeListChanged();
    PacketInfo noticeList;
    noticeList.setCode(kNoticeList);
    noticeList.setText(BuildNoticeList());
    m_core.SendToAll(noticeList);

    // The configured notice user's text also becomes the system notice, sent in the title field.
    if (name == m_core.Settings().NoticeUser()) {
        m_core.SetSystemNotice(text);
        PacketInfo systemNotice;
        systemNotice.setCode(kSystemNotice);
        systemNotice.setTitle(text);
        m_core.SendToAll(systemNotice);
    }
}

void CNoticeRequests::HandleNoticeContent(int index, PacketInfo record)
{
    if (m_core.Connection(index).name.isEmpty())
        return;   // only for logged-in users
    QString content;
    CDbSQLite db;
    // A failed open still answers, with empty text and the request's own code.
    if (db.Open())
        content = UserQueries::NoticeDetail(db, record.userName());   // "(null)": no such user
    else
        m_core.ShowDatabaseOpenError();
    record.setText(content);
    m_core.SendTo(index, record);
}

QString CNoticeRequests::BuildNoticeList()
{
    CDbSQLite db;
    if (!db.Open()) {
        m_core.ShowDatabaseOpenError();
        return QString();
    }
    auto query = db.Prepare(QString::fromLatin1(UserStatements::SelectNoticeListForClients));
    // The administrator's name is bound as the query's only parameter.
    query->BindText(1, m_core.AdminName());
    QStringList entries;
    while (query->NextRow()) {
        entries.append(query->ColumnText(0) + QLatin1Char(',') + query->ColumnText(1)
                       + QLatin1Char(',') + query->ColumnText(2) + kNoticeEntryEnd);
    }
    // Entries are joined to fit the record's text capacity; each ends with the entry end, so a
    // client can split them.
    return JoinWholeEntries(entries, PacketInfo::kTextUnits);
}
