#pragma once

// Header-only on purpose: it needs dunmoor_core, which the shared test-support library does not
// link. Include it from tests that link dunmoor_core (tests/server/..., tests/e2e/...).

#include "CServerCore.h"
#include "ScratchDir.h"
#include "TestClient.h"
#include "db/CDbSQLite.h"
#include "db/UserPasswords.h"
#include "db/UserStatements.h"

#include <QHash>
#include <QTcpServer>

#include <memory>

// A running server core for one test: a scratch working directory with ini/ and data/, a user
// database with the administrator "admin", and the core listening on a free loopback port.
struct ServerFixture
{
    static QString adminName() { return QStringLiteral("admin"); }
    static QString adminPassword() { return QStringLiteral("admin-pw1"); }

    ScratchDir scratch;
    std::unique_ptr<CServerCore> core;

    // Creates the table and the administrator's account (type 0).
    bool createDatabase()
    {
        CDbSQLite db;
        if (!db.Open())
            return false;
        return db.RunStatement(QString::fromLatin1(UserStatements::CreateUsersTable))
            && db.RunStatement(QString::fromLatin1(UserStatements::InsertAdministrator),
                               {adminName(), cachedHash(adminPassword())});
    }

    // A hash costs tens of milliseconds: set-up hashes each password once per test program.
    static QString cachedHash(const QString &password)
    {
        static QHash<QString, QString> hashes;
        auto it = hashes.find(password);
        if (it == hashes.end())
            it = hashes.insert(password, HashPassword(password));
        return *it;
    }

    // An account as registration makes it; type 2 makes it muted.
    bool addUser(const QString &name, const QString &password, int type = 1)
    {
        CDbSQLite db;
        if (!db.Open())
            return false;
        return db.RunStatement(QString::fromLatin1(UserStatements::InsertUser),
                               {name, cachedHash(password)})
            && db.RunStatement(QString::fromLatin1(UserStatements::UpdateTypeByName), {type, name});
    }

    // Runs one statement on the database (test set-up and checks).
    bool run(const char *statement, const QVariantList &values)
    {
        CDbSQLite db;
        return db.Open() && db.RunStatement(QString::fromUtf8(statement), values);
    }

    // One column of the row of the name, or "(null)".
    QString column(const QString &name, const QString &columnName)
    {
        CDbSQLite db;
        if (!db.Open())
            return QString();
        auto statement = db.Prepare(QStringLiteral("SELECT %1 FROM UsersInfo WHERE username=?1")
                                        .arg(columnName));
        statement->BindText(1, name);
        statement->NextRow();
        return statement->ColumnText(0);
    }

    // Creates the database (unless told not to), the core with its settings, and starts it.
    bool start(bool withDatabase = true)
    {
        if (!scratch.isValid() || (withDatabase && !createDatabase()))
            return false;
        core = std::make_unique<CServerCore>(adminName());
        core->LoadSettings();
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (core->StartServer(QHostAddress::LocalHost, freePort()) == StartResult::Started)
                return true;
        }
        return false;
    }

    quint16 port() const { return core ? core->ServerPort() : 0; }

    std::unique_ptr<TestClient> connectClient()
    {
        auto client = std::make_unique<TestClient>();
        if (!client->connectTo(port()))
            return nullptr;
        return client;
    }

    // Connected and logged in (the 1, 25 and 23 of the login are taken from the inbox).
    std::unique_ptr<TestClient> loginClient(const QString &name, const QString &password)
    {
        auto client = connectClient();
        if (!client || !client->login(name, password) || !client->waitForCode(kSystemNotice))
            return nullptr;
        return client;
    }

    // A port in 1024..65535 that was free a moment ago.
    static quint16 freePort()
    {
        for (;;) {
            QTcpServer probe;
            if (probe.listen(QHostAddress::LocalHost, 0) && CServerCore::IsValidPort(probe.serverPort()))
                return probe.serverPort();
        }
    }
};
