/*
 * Handles the clients' login, registration and password change requests and the administrator's
 * own password change, each in two halves. The first half checks the request against the
 * connection and the database, holds the connection and hands the password hashing to m_workers.
 * The second half runs with the result on m_core, finds the connection again by its id and
 * rechecks the database, since it may have changed meanwhile. It then replies and resumes the
 * connection through a scope guard.
 */
#include "CAccountRequests.h"

#include "CConnectionTable.h"
#include "CPasswordWorkers.h"
#include "CServerCore.h"
#include "ListFitting.h"
#include "PasswordScramble.h"
#include "RegistrationNameRules.h"
#include "TextHelpers.h"
#include "UserQueries.h"
#include "db/CDbSQLite.h"
#include "db/DbDate.h"
#include "db/UserPasswords.h"
#include "db/UserStatements.h"

#include <QScopeGuard>

namespace {
const QString kNull = CSqlStatement::NullText();

QString Statement(const char *text)
{
    return QString::fromLatin1(text);
}
}

CAccountRequests::CAccountRequests(CServerCore &core, CPasswordWorkers &workers)
    : m_core(core), m_workers(workers)
{
}

void CAccountRequests::FlushLoginRecords()
{
    m_loginRecorder.Flush();
}

// The record is a copy; its password field is emptied on every reply so the received password is
// not sent back, and clearText also empties the text field.
void CAccountRequests::Reply(int index, PacketInfo record, qint32 code, bool clearText)
{
    record.setCode(code);
    record.setPassword(QString());
    if (clearText)
        record.setText(QString());
    m_core.SendTo(index, record);
}

// Returns false only when the database cannot be opened, after showing that error; a user who does
// not exist is reported through *stored being equal to kNull.
bool CAccountRequests::ReadStoredPassword(const QString &name, QString *stored)
{
    CDbSQLite db;
    if (!db.Open()) {
        m_core.ShowDatabaseOpenError();
        return false;
    }
    *stored = UserQueries::StoredPassword(db, name);
    return true;
}

// ---- Login ------------------------------------------------------------------------------------

void CAccountRequests::HandleLogin(int index, const PacketInfo &record)
{
    const UserInfo &entry = m_core.Connection(index);
    if (!entry.name.isEmpty())
        return;   // a second login on a logged-in connection
    const QString name = record.userName();
    const QString trimmed = TrimWhiteSpace(name);
    if (trimmed.isEmpty())
        return;
    // The administrator's name is answered like a name already online, so it cannot log in as a
    // client.
    if (trimmed == m_core.AdminName() || m_core.FindUser(trimmed) >= 0) {
        Reply(index, record, kLoginAlreadyOnline);
        return;
    }
    const QString candidate = UnscramblePassword(record.password());
    QString stored;
    if (!ReadStoredPassword(name, &stored))
        return;
    if (stored == kNull) {
        Reply(index, record, kLoginNoSuchUser);
        return;
    }
    // The connection is held while the hash runs, and the completion captures the id rather than
    // the index so it can find the connection again or see that it is gone.
    const quint64 id = entry.id;
    m_core.HoldConnection(index);
    m_workers.Run<VerifyOutcome>(
        &m_core,
        [stored, candidate]() {
            VerifyOutcome outcome;
            outcome.match = VerifyPassword(stored, candidate, &outcome.needsRewrite);
            return outcome;
        },
        [this, id, record, name, stored, candidate](const VerifyOutcome &outcome) {
            FinishLogin(id, record, name, stored, candidate, outcome);
        });
}

void CAccountRequests::FinishLogin(quint64 id, PacketInfo record, const QString &name,
                                   const QString &stored, const QString &candidate,
                                   const VerifyOutcome &outcome)
{
    // If the connection closed while the hash ran, the result is dropped without a reply.
    const int index = m_core.FindConnectionId(id);
    if (index < 0)
        return;
    const auto resume = qScopeGuard([this, id] { m_core.ResumeConnection(id); });
    // The same name may have logged in on another connection while the hash ran.
    if (m_core.FindUser(TrimWhiteSpace(name)) >= 0) {
        Reply(index, record, kLoginAlreadyOnline);
        return;
    }
    QString storedNow;
    if (!ReadStoredPassword(name, &storedNow))
        return;
    if (storedNow == kNull) {
        Reply(index, record, kLoginNoSuchUser);   // deleted meanwhile
        return;
    }
    // A stored value that changed since the hash ran means the check was made against an outdated
    // password, so it counts as wrong.
    if (!outcome.match || storedNow != stored) {
        Reply(index, record, kLoginWrongPassword);
        return;
    }
    // needsRewrite comes from VerifyPassword; the stored value is replaced by a fresh hash of the
    // candidate in the background while the login goes on.
    if (outcome.needsRewrite)
        RewritePlainPassword(name, stored, candidate);
    AcceptLogin(index, record, name);
}

void CAccountRequests::AcceptLogin(int index, PacketInfo record, const QString &name)
{
    UserInfo &entry = m_core.m_table->At(index);
    entry.name = name;

    // "2" stays when the database cannot be opened or the user's type is not 1; only type 1 gives
    // "1", and entry.muted is true for every digit but "1".
    QString muteDigit = QStringLiteral("2");
    QString notice;
    CDbSQLite db;
    if (db.Open()) {
        m_loginRecorder.Record(name, entry.ip, CurrentDbDate());
        if (UserQueries::Type(db, name) == 1)
            muteDigit = QStringLiteral("1");
        notice = UserQueries::NoticeDetail(db, name);
        if (notice == kNull)
            notice.clear();
    } else {
        m_core.ShowDatabaseOpenError();
    }
    entry.muted = muteDigit != QLatin1String("1");
    const QString ip = entry.ip;
    const bool muted = entry.muted;

    // The accepted record reuses its fields: password carries the mute digit, title the user's
    // notice text (empty for kNull), and text the online names, each followed by a comma.
    record.setPassword(muteDigit);
    record.setTitle(notice);
    QStringList onlineEntries;
    for (const QString &online : m_core.m_table->OnlineNames())
        onlineEntries.append(online + QLatin1Char(','));
    record.setText(JoinWholeEntries(onlineEntries, PacketInfo::kTextUnits));
    emit m_core.userArrived(name, ip, muted);
    emit m_core.systemLine(QStringLiteral("系统公告：用户「") + name + QStringLiteral("」进入聊天室！"),
                           kColorSystemRed);
    record.setCode(kLoginAccepted);
    // The acceptance is broadcast with SendToAll; the notice list and the system notice then go
    // only to the new connection.
    m_core.SendToAll(record);

    PacketInfo noticeList;
    noticeList.setCode(kNoticeList);
    noticeList.setText(m_core.BuildNoticeList());
    m_core.SendTo(index, noticeList);

    PacketInfo systemNotice;
    systemNotice.setCode(kSystemNotice);
    systemNotice.setTitle(m_core.SystemNotice());
    m_core.SendTo(index, systemNotice);
}

void CAccountRequests::RewritePlainPassword(const QString &name, const QString &plainStored,
                                            const QString &candidate)
{
    m_workers.Run<QString>(
        &m_core, [candidate]() { return HashPassword(candidate); },
        [name, plainStored](const QString &hash) {
            CDbSQLite db;
            // The completion opens its own database handle and writes the hash only if the stored
            // value is still the plain value that was verified; a failed open also leaves the row
            // as it is.
            if (!db.Open() || UserQueries::StoredPassword(db, name) != plainStored)
                return;   // changed meanwhile: nothing plain left to replace
            db.BeginTransaction();
            db.RunStatement(Statement(UserStatements::UpdatePasswordByName), {hash, name});
            db.CommitTransaction();
        });
}

// ---- Registration -----------------------------------------------------------------------------

void CAccountRequests::HandleRegistration(int index, const PacketInfo &record)
{
    const UserInfo &entry = m_core.Connection(index);
    if (!entry.name.isEmpty())
        return;
    if (!m_core.RegistrationAllowed()) {
        Reply(index, record, kRegisterClosed);
        return;
    }
    const QString password = TrimWhiteSpace(UnscramblePassword(record.password()));
    const QString name = TrimWhiteSpace(record.userName());
    CDbSQLite db;
    if (!db.Open()) {
        m_core.ShowDatabaseOpenError();
        return;
    }
    // The name is checked for being taken before it is validated, so a taken name gets
    // kRegisterNameTaken even with an empty password.
    if (UserQueries::Exists(db, name)) {
        Reply(index, record, kRegisterNameTaken);
        return;
    }
    if (name.isEmpty() || password.isEmpty() || !IsAllowedRegistrationName(name)) {
        Reply(index, record, kRegisterFailed);
        return;
    }
    const quint64 id = entry.id;
    m_core.HoldConnection(index);
    m_workers.Run<QString>(
        &m_core, [password]() { return HashPassword(password); },
        [this, id, record, name](const QString &hash) {
            FinishRegistration(id, record, name, hash);
        });
}

void CAccountRequests::FinishRegistration(quint64 id, PacketInfo record, const QString &name,
                                          const QString &hash)
{
    const int index = m_core.FindConnectionId(id);
    if (index < 0)
        return;
    const auto resume = qScopeGuard([this, id] { m_core.ResumeConnection(id); });
    CDbSQLite db;
    if (!db.Open()) {
        m_core.ShowDatabaseOpenError();
        return;
    }
    // Another registration of the name may have finished while this hash ran.
    if (UserQueries::Exists(db, name)) {
        Reply(index, record, kRegisterNameTaken);
        return;
    }
    // kRegisterOk is sent only when both the insert and the commit succeed; either one failing
    // gives kRegisterFailed.
    db.BeginTransaction();
    const bool inserted =
        db.RunStatement(Statement(UserStatements::InsertUser), {name, hash});
    const bool committed = db.CommitTransaction();
    Reply(index, record, inserted && committed ? kRegisterOk : kRegisterFailed);
}

// ---- Password change --------------------------------------------------------------------------

void CAccountRequests::HandlePasswordChange(int index, const PacketInfo &record)
{
    const UserInfo &entry = m_core.Connection(index);
    const QString name = entry.name;   // never the record's userName
    if (name.isEmpty())
        return;
    // The old password arrives in the password field and the new one in the text field, which is
    // why every reply here passes clearText.
    const QString oldPassword = UnscramblePassword(record.password());
    const QString newPassword = UnscramblePassword(record.text());
    QString stored;
    if (!ReadStoredPassword(name, &stored))
        return;
    // A user no longer in the database is told that the old password is wrong.
    if (stored == kNull) {
        Reply(index, record, kPasswordOldWrong, true);
        return;
    }
    const quint64 id = entry.id;
    m_core.HoldConnection(index);
    m_workers.Run<VerifyOutcome>(
        &m_core,
        [stored, oldPassword, newPassword]() {
            VerifyOutcome outcome;
            outcome.match = VerifyPassword(stored, oldPassword);
            // The new password is hashed only when the old one matches, so a wrong old password
            // costs one hash, not two.
            if (outcome.match)
                outcome.newHash = HashPassword(newPassword);
            return outcome;
        },
        [this, id, record, name, stored](const VerifyOutcome &outcome) {
            FinishPasswordChange(id, record, name, stored, outcome);
        });
}

void CAccountRequests::FinishPasswordChange(quint64 id, PacketInfo record, const QString &name,
                                            const QString &stored, const VerifyOutcome &outcome)
{
    const int index = m_core.FindConnectionId(id);
    if (index < 0)
        return;
    const auto resume = qScopeGuard([this, id] { m_core.ResumeConnection(id); });
    CDbSQLite db;
    if (!db.Open()) {
        m_core.ShowDatabaseOpenError();
        return;
    }
    // As in login, a stored value that no longer equals the one verified makes the old password
    // count as wrong.
    if (!outcome.match || UserQueries::StoredPassword(db, name) != stored) {
        Reply(index, record, kPasswordOldWrong, true);
        return;
    }
    db.BeginTransaction();
    const bool updated =
        db.RunStatement(Statement(UserStatements::UpdatePasswordByName), {outcome.newHash, name});
    const bool committed = db.CommitTransaction();
    Reply(index, record, updated && committed ? kPasswordChanged : kPasswordNotSaved, true);
}

// ---- The administrator's password -------------------------------------------------------------

void CAccountRequests::ChangeAdminPassword(const QString &oldPassword, const QString &newPassword,
                                           std::function<void(AdminPasswordResult)> done)
{
    // done is called directly on the early failures and later from the completion; no connection
    // is held here, since none is involved.
    const QString name = m_core.AdminName();
    CDbSQLite db;
    if (!db.Open()) {
        done(AdminPasswordResult::DatabaseError);
        return;
    }
    const QString stored = UserQueries::StoredPassword(db, name);
    if (stored == kNull) {
        done(AdminPasswordResult::OldPasswordWrong);
        return;
    }
    m_workers.Run<VerifyOutcome>(
        &m_core,
        [stored, oldPassword, newPassword]() {
            VerifyOutcome outcome;
            outcome.match = VerifyPassword(stored, oldPassword);
            if (outcome.match)
                outcome.newHash = HashPassword(newPassword);
            return outcome;
        },
        [name, stored, done](const VerifyOutcome &outcome) {
            // The completion opens its own database handle because the first one is local to
            // ChangeAdminPassword and ends when it returns.
            CDbSQLite db;
            if (!db.Open()) {
                done(AdminPasswordResult::DatabaseError);
                return;
            }
            if (!outcome.match || UserQueries::StoredPassword(db, name) != stored) {
                done(AdminPasswordResult::OldPasswordWrong);
                return;
            }
            db.BeginTransaction();
            const bool updated = db.RunStatement(Statement(UserStatements::UpdatePasswordByName),
                                                 {outcome.newHash, name});
            const bool committed = db.CommitTransaction();
            done(updated && committed ? AdminPasswordResult::Changed
                                      : AdminPasswordResult::DatabaseError);
        });
}
