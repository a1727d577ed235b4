#pragma once

#include "db/CDbSQLite.h"

#include <QString>

// What one press of the login form's OK came to, with the texts the form shows. The window turns
// it into a balloon tip or a message box; the headless server prints it.
struct AdminLoginResult
{
    enum class Outcome {
        LoggedIn,
        FirstRunCreated,        // database and administrator created (success, with a box)
        EmptyPassword,
        BadPasswordLength,
        DatabaseOpenFailed,
        CreateTableFailed,
        CreateAdministratorFailed,
        NotAdministrator,
        NoSuchAccount,
        WrongPassword,
    };
    // Where the texts go: a balloon tip on the name or password field, or a message box.
    enum class Target { None, NameField, PasswordField, MessageBox };
    // Balloon and box icons share the balloon numbers.
    enum Icon { kNoIcon = 0, kInfo = 4, kWarning = 5, kError = 6 };

    Outcome outcome = Outcome::LoggedIn;
    Target target = Target::None;
    QString title;   // balloon title or box caption
    QString text;
    int icon = kNoIcon;

    // True when the form closes and the main window opens (after showing the box, if any).
    bool Succeeded() const
    {
        return outcome == Outcome::LoggedIn || outcome == Outcome::FirstRunCreated;
    }
};

// The administrator's login checks: the password's length in GBK bytes, the first run that
// creates the database and the administrator account, the account's type and password, and the
// rewrite of a password still stored in the plain form. The name is always "admin".
class CAdminAccount
{
public:
    static constexpr int kMinPasswordBytes = 6;
    static constexpr int kMaxPasswordBytes = 16;

    explicit CAdminAccount(const QString &dbPath = QString::fromLatin1(UsersDbPath));

    static QString AdminName() { return QStringLiteral("admin"); }

    // One login attempt with the typed password. The connection is closed again afterwards.
    AdminLoginResult Login(const QString &password);

private:
    AdminLoginResult FirstRun(const QString &password);
    AdminLoginResult CheckExisting(const QString &password);
    // Removes the file this first run created, so the next attempt is a first run again.
    void DiscardNewFile();

    QString m_strDbPath;
    CDbSQLite m_db;
};
