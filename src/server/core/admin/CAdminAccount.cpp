/*
 * Decides one administrator login. Password checks that need no database come first. A missing
 * database file then leads to a first run that creates the table and the administrator with a
 * hashed password. An existing file leads to reading the administrator's type and stored password
 * instead. Every path returns an AdminLoginResult carrying the outcome, where its text goes, the
 * caption, the text and the icon.
 */
#include "CAdminAccount.h"

#include "TextHelpers.h"
#include "db/UserPasswords.h"
#include "db/UserStatements.h"

#include <QFile>
#include <QFileInfo>

namespace {

using Outcome = AdminLoginResult::Outcome;
using Target = AdminLoginResult::Target;

// Every failure and first-run result in this file is built here.
AdminLoginResult report(Outcome outcome, Target target, const QString &title, const QString &text,
                        int icon)
{
    AdminLoginResult result;
    result.outcome = outcome;
    result.target = target;
    result.title = title;
    result.text = text;
    result.icon = icon;
    return result;
}

QString errorCaption()
{
    return QStringLiteral("错误提示");
}

AdminLoginResult databaseOpenFailed()
{
    return report(Outcome::DatabaseOpenFailed, Target::MessageBox, errorCaption(),
                  QStringLiteral("数据库打开出错，请检查数据库文件！"), AdminLoginResult::kError);
}

// Closes the connection when the attempt is over, whichever way it ends.
class CloseAtEnd
{
public:
    explicit CloseAtEnd(CDbSQLite &db) : m_db(db) {}
    ~CloseAtEnd() { m_db.Close(); }

private:
    CDbSQLite &m_db;
};

} // namespace

CAdminAccount::CAdminAccount(const QString &dbPath) : m_strDbPath(dbPath)
{
}

AdminLoginResult CAdminAccount::Login(const QString &password)
{
    if (password.isEmpty())
        return report(Outcome::EmptyPassword, Target::PasswordField, QStringLiteral("密码"),
                      QStringLiteral("请输入管理员密码！"), AdminLoginResult::kWarning);
    // The length is counted in GBK bytes rather than characters, so the 6 to 16 limit applies to
    // the encoded size.
    const int bytes = GbkByteLength(password);
    if (bytes < kMinPasswordBytes || bytes > kMaxPasswordBytes)
        return report(Outcome::BadPasswordLength, Target::PasswordField, QStringLiteral("密码"),
                      QStringLiteral("密码长度最小为6，最大为16！"), AdminLoginResult::kWarning);

    // Declared before either branch, so every later return, including the early failures inside
    // FirstRun and CheckExisting, closes the connection.
    CloseAtEnd closeAtEnd(m_db);
    // Only the file's existence picks the path: a file at this path, whatever it holds, goes
    // through CheckExisting.
    if (!QFileInfo::exists(m_strDbPath))
        return FirstRun(password);
    return CheckExisting(password);
}

AdminLoginResult CAdminAccount::FirstRun(const QString &password)
{
    // Without the data folder nothing can be created: say so instead of going on without an
    // account.
    if (!m_db.Open(m_strDbPath))
        return databaseOpenFailed();

    // Table creation failed but a file now exists, so it is removed; otherwise the next press
    // would take the checking path against an empty database.
    if (!m_db.RunStatement(QString::fromLatin1(UserStatements::CreateUsersTable))) {
        DiscardNewFile();
        return report(Outcome::CreateTableFailed, Target::MessageBox, errorCaption(),
                      QStringLiteral("创建表的时候出现错误，请检查原因！"), AdminLoginResult::kError);
    }

    // An empty hash is handled like a failed insert.
    const QString hashed = HashPassword(password);
    if (hashed.isEmpty()
        || !m_db.RunStatement(QString::fromLatin1(UserStatements::InsertAdministrator),
                              {AdminName(), hashed})) {
        // A file without the administrator would refuse every later login; start over instead.
        DiscardNewFile();
        return report(Outcome::CreateAdministratorFailed, Target::MessageBox, errorCaption(),
                      QStringLiteral("创建管理员账号的时候出现错误，请检查原因！"),
                      AdminLoginResult::kError);
    }

    // This counts as success: Succeeded() treats FirstRunCreated like LoggedIn, so the form closes
    // after showing this box.
    return report(Outcome::FirstRunCreated, Target::MessageBox, QStringLiteral("登录成功提示"),
                  QStringLiteral("这是您第一次运行Brellow服务器端\n管理员注册成功，请记住您的管理员账号！"),
                  AdminLoginResult::kInfo);
}

AdminLoginResult CAdminAccount::CheckExisting(const QString &password)
{
    if (!m_db.Open(m_strDbPath))
        return databaseOpenFailed();

    QString stored;
    int type = 0;
    {
        // The query object is destroyed when this block ends, before any update runs on the same
        // connection.
        auto select = m_db.Prepare(QString::fromLatin1(UserStatements::SelectPasswordAndType));
        select->BindText(1, AdminName());
        select->NextRow();
        // Column 1 is the type and column 0 the stored password.
        type = select->ColumnInt(1);
        stored = select->ColumnText(0);
    }

    // The type is checked before the null test, so a missing row reaches the NoSuchAccount check
    // only if its type reads as 0.
    if (type != 0)
        return report(Outcome::NotAdministrator, Target::NameField, QStringLiteral("管理员"),
                      QStringLiteral("你输入的不是管理员账户，请重新输入！"), AdminLoginResult::kError);
    if (stored == CSqlStatement::NullText())
        return report(Outcome::NoSuchAccount, Target::NameField, QStringLiteral("管理员"),
                      QStringLiteral("管理员账号错误，请重新输入！"), AdminLoginResult::kError);

    bool needsRewrite = false;
    if (!VerifyPassword(stored, password, &needsRewrite))
        return report(Outcome::WrongPassword, Target::PasswordField, QStringLiteral("密码"),
                      QStringLiteral("管理员密码错误，请重新输入！"), AdminLoginResult::kError);

    // VerifyPassword asks for a rewrite through needsRewrite; the password just verified is hashed
    // again and stored in place of the old value.
    if (needsRewrite) {
        const QString hashed = HashPassword(password);
        if (!hashed.isEmpty()) {
            // The update's outcome is not checked, and the login succeeds either way.
            m_db.BeginTransaction();
            m_db.RunStatement(QString::fromLatin1(UserStatements::UpdatePasswordByName),
                              {hashed, AdminName()});
            m_db.CommitTransaction();
        }
    }
    // The default result is LoggedIn with no target, title or text, so nothing is shown and the
    // form closes.
    return AdminLoginResult();
}

void CAdminAccount::DiscardNewFile()
{
    // The connection is closed before the file is removed, since this connection still has it
    // open.
    m_db.Close();
    QFile::remove(m_strDbPath);
}
