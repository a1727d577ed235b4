#pragma once

#include <QString>
#include <QStringList>

class CServerCore;

// The administrator's moderation: mute and unmute, kick, deleting accounts and notices.
class CModeration
{
public:
    explicit CModeration(CServerCore &core);

    bool SetUserMuted(const QString &name, bool muted);
    bool KickUser(const QString &name);
    bool DeleteUsers(const QStringList &names);
    bool DeleteNotices(const QStringList &names);

private:
    CServerCore &m_core;
};
