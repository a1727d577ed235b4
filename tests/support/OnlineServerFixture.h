#pragma once

// Header-only like ServerFixture.h: it needs dunmoor_core.

#include "ServerFixture.h"

#include <QStringList>

// A running server core with the accounts alice and bob (and any more asked for), alice and bob
// logged in over loopback. alice has seen bob arrive and her inbox is empty.
struct OnlineServerFixture : ServerFixture
{
    // Declared after the core, so they disconnect before it goes.
    std::unique_ptr<TestClient> alice;
    std::unique_ptr<TestClient> bob;

    // alice-pw, bob-pw1, carol-pw, ...: the tests log in again with these.
    static QString password(const QString &name)
    {
        if (name == QStringLiteral("bob"))
            return QStringLiteral("bob-pw1");
        return name + QStringLiteral("-pw");
    }

    bool startOnline(const QStringList &moreAccounts = {})
    {
        if (!start())
            return failed("starting the core");
        const QStringList accounts =
            QStringList{QStringLiteral("alice"), QStringLiteral("bob")} + moreAccounts;
        for (const QString &name : accounts) {
            if (!addUser(name, password(name)))
                return failed("adding an account");
        }
        alice = loginClient(QStringLiteral("alice"), password(QStringLiteral("alice")));
        if (!alice)
            return failed("logging alice in");
        bob = loginClient(QStringLiteral("bob"), password(QStringLiteral("bob")));
        if (!bob)
            return failed("logging bob in");
        if (!alice->sync())
            return failed("alice seeing bob arrive");
        alice->clearInbox();
        return true;
    }

private:
    static bool failed(const char *step)
    {
        qWarning("OnlineServerFixture: %s failed", step);
        return false;
    }
};
