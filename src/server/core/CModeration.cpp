/*
 * Carries out the administrator's moderation on users through the core. Muting stores the new
 * type, updates the table entry and notifies the user. Kicking and account deletion send their
 * notice before the departure. Notice deletion clears stored notices and broadcasts the rebuilt
 * list.
 */
#include "CModeration.h"

#include "CConnectionTable.h"
#include "CServerCore.h"
#include "db/CDbSQLite.h"
#include "db/UserStatements.h"

namespace {
// Stored user types, also sent to the muted user's client as text "1" or "2".
constexpr int kTypeSpeaking = 1;
constexpr int kTypeMuted = 2;
}

CModeration::CModeration(CServerCore &core) : m_core(core) {}

bool CModeration::SetUserMuted(const QString &name, bool muted)
{
    // Only a user who is online can be muted or unmuted.
    if (m_core.FindUser(name) < 0)
        return false;
    CDbSQLite db;
    if (!db.Open()) {
        m_core.ShowDatabaseOpenError();
        return false;
    }
    db.BeginTransaction();
    const bool updated = db.RunStatement(QString::fromLatin1(UserStatements::UpdateTypeByName),
                                         {muted ? kTypeMuted : kTypeSpeaking, name});
    // The state changes only together with the stored type, so the list, the relay, the
    // database and the user's client never disagree.
    if (!db.CommitTransaction() || !updated)
        return false;
    // Looked up again after the database work rather than reusing the first index.
    const int index = m_core.FindUser(name);
    m_core.m_table->At(index).muted = muted;
    emit m_core.userMuteChanged(name, muted);
    PacketInfo notice;
    notice.setCode(kMuteChanged);
    notice.setText(muted ? QStringLiteral("2") : QStringLiteral("1"));
    m_core.SendTo(index, notice);
    return true;
}

bool CModeration::KickUser(const QString &name)
{
    const int index = m_core.FindUser(name);
    if (index < 0)
        return false;
    PacketInfo kicked;
    kicked.setCode(kKicked);
    // Queued before Depart, so the notice is already waiting when the connection is removed.
    m_core.SendTo(index, kicked);
    m_core.Depart(index, true);
    return true;
}

bool CModeration::DeleteUsers(const QStringList &names)
{
    CDbSQLite db;
    // A failed open here shows no box, unlike SetUserMuted.
    if (!db.Open())
        return false;
    PacketInfo deleted;
    deleted.setCode(kAccountDeleted);
    db.BeginTransaction();
    // Walks the names from last to first, all in one transaction.
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        const QString &name = *it;
        if (name == m_core.AdminName())
            continue;   // the administrator's own account is never deleted
        db.RunStatement(QString::fromLatin1(UserStatements::DeleteUserByName), {name});
        const int index = m_core.FindUser(name);
        if (index >= 0) {
            // An online user gets the deletion notice and then departs, the notice queued first.
            m_core.SendTo(index, deleted);
            m_core.Depart(index, true);
        }
    }
    db.CommitTransaction();
    return true;
}

bool CModeration::DeleteNotices(const QStringList &names)
{
    CDbSQLite db;
    if (!db.Open())
        return false;
    db.BeginTransaction();
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        if (*it == m_core.AdminName())
            continue;   // its notice text is the administrator's system notice
        db.RunStatement(QString::fromLatin1(UserStatements::ClearNoticeByName), {*it});
    }
    db.CommitTransaction();
    // Closed before BuildNoticeList, which opens its own handle.
    db.Close();
    emit m_core.noticeListChanged();
    PacketInfo noticeList;
    noticeList.setCode(kNoticeList);
    noticeList.setText(m_core.BuildNoticeList());
    m_core.SendToAll(noticeList);
    return true;
}
