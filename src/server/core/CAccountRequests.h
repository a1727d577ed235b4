#pragma once

#include "CLoginRecorder.h"
#include "PacketInfo.h"
#include "ServerTypes.h"

#include <QString>

#include <functional>

class CServerCore;
class CPasswordWorkers;

// Accounts and login: login (code 0), registration (code 5), password change (code 10) and the
// administrator's own password. Hashes run on the worker pool; the requesting connection is held
// meanwhile and resumed once its answer is queued. Whatever may have changed while a hash ran
// (the connection gone, the name come online elsewhere, the account changed) is checked again.
class CAccountRequests
{
public:
    CAccountRequests(CServerCore &core, CPasswordWorkers &workers);

    void HandleLogin(int index, const PacketInfo &record);
    void HandleRegistration(int index, const PacketInfo &record);
    void HandlePasswordChange(int index, const PacketInfo &record);
    void ChangeAdminPassword(const QString &oldPassword, const QString &newPassword,
                             std::function<void(AdminPasswordResult)> done);
    // Writes the pending login addresses and dates now.
    void FlushLoginRecords();

private:
    struct VerifyOutcome {
        bool match = false;
        bool needsRewrite = false;
        QString newHash;   // password change: the new password's hash when the old one matched
    };

    void FinishLogin(quint64 id, PacketInfo record, const QString &name, const QString &stored,
                     const QString &candidate, const VerifyOutcome &outcome);
    void AcceptLogin(int index, PacketInfo record, const QString &name);
    void RewritePlainPassword(const QString &name, const QString &plainStored,
                              const QString &candidate);
    void FinishRegistration(quint64 id, PacketInfo record, const QString &name,
                            const QString &hash);
    void FinishPasswordChange(quint64 id, PacketInfo record, const QString &name,
                              const QString &stored, const VerifyOutcome &outcome);
    // Reply = the request with its code replaced and the password (and text) cleared.
    void Reply(int index, PacketInfo record, qint32 code, bool clearText = false);
    // The stored password of the name: "(null)" for no account; false when the database cannot
    // be opened (the box is shown).
    bool ReadStoredPassword(const QString &name, QString *stored);

    CServerCore &m_core;
    CPasswordWorkers &m_workers;
    CLoginRecorder m_loginRecorder;
};
