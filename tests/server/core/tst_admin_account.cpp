/*
 * Runs CAdminAccount::Login against a real SQLite file in a fresh temporary folder for each test.
 * Each test builds an account on m_path, calls Login one or more times and compares the returned
 * AdminLoginResult (outcome, target, title, text, icon) with expected values. It then reads the
 * file back through CDbSQLite to see what was written. init creates the data folder and sends
 * DbErrorNotifier boxes into m_boxes, so a test can assert that no error box appeared; cleanup
 * removes that handler before the folder goes. makeDatabase seeds a file for the cases that need
 * an existing administrator row.
 */
#include "admin/CAdminAccount.h"
#include "db/CDbSQLite.h"
#include "db/DbErrorNotifier.h"
#include "db/UserPasswords.h"
#include "db/UserStatements.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Outcome = AdminLoginResult::Outcome;
using Target = AdminLoginResult::Target;

// Declaring Outcome as a metatype is what lets the data tables carry it through addColumn and
// QFETCH; Target is not declared, so the table that needs it stores it as an int.
Q_DECLARE_METATYPE(AdminLoginResult::Outcome)

class TestAdminAccount : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void passwordLengthIsCountedInGbkBytes_data();
    void passwordLengthIsCountedInGbkBytes();
    void firstRunCreatesDatabaseAndAdministrator();
    void laterLoginsCheckThePassword();
    void firstRunWithoutDataFolderFailsAndCreatesNothing();
    void administratorRowChecks_data();
    void administratorRowChecks();
    void plainAdministratorPasswordIsRewrittenOnSuccessOnly();

private:
    // A database with the table and, unless type < 0, an administrator row.
    void makeDatabase(int adminType, const QString &storedPassword);
    // Reads the administrator's password column straight from the file, so a test can see whether
    // Login rewrote it; with no row it returns what ColumnText gives after a failed NextRow.
    QString storedAdminPassword();

    // Held by pointer so that init can make a new, empty folder for every test and cleanup can
    // delete it with reset.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The data folder exists at this path, but the file itself does not until makeDatabase or a
    // first-run Login creates it.
    QString m_path;
    // Error boxes as "caption|text", appended by the handler installed in init; tests that expect
    // a quiet run check that it stays empty.
    QStringList m_boxes;
};

void TestAdminAccount::init()
{
    // A new folder per test keeps each run on an empty file; data is made here because Login does
    // not create a missing folder (see firstRunWithoutDataFolderFailsAndCreatesNothing).
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("data")));
    m_path = m_dir->filePath(QStringLiteral("data/allUsers.db"));
    m_boxes.clear();
    DbErrorNotifier::setHandler([this](const QString &caption, const QString &text) {
        m_boxes << caption + QLatin1Char('|') + text;
    });
}

void TestAdminAccount::cleanup()
{
    // The handler captures this, so it is cleared before the test ends and later notifier calls no
    // longer append to m_boxes.
    DbErrorNotifier::setHandler(nullptr);
    // Destroying the QTemporaryDir removes the folder together with the database file in it.
    m_dir.reset();
}

// Creates the users table from UserStatements and binds name, password and type to ?1..?3 of the
// insert, so the stored password can be plain or hashed as the test needs.
void TestAdminAccount::makeDatabase(int adminType, const QString &storedPassword)
{
    CDbSQLite db;
    QVERIFY(db.Open(m_path));
    QVERIFY(db.RunStatement(QString::fromLatin1(UserStatements::CreateUsersTable)));
    // A negative type leaves the table with no administrator row, which is how the "row missing"
    // case reaches NoSuchAccount.
    if (adminType >= 0)
        QVERIFY(db.RunStatement(QStringLiteral("INSERT INTO UsersInfo(username,password,type) VALUES(?1,?2,?3)"),
                                {QStringLiteral("admin"), storedPassword, adminType}));
}

QString TestAdminAccount::storedAdminPassword()
{
    CDbSQLite db;
    db.Open(m_path);
    auto select = db.Prepare(QString::fromLatin1(UserStatements::SelectPasswordByName));
    select->BindText(1, QStringLiteral("admin"));
    select->NextRow();
    return select->ColumnText(0);
}

// Length limits are 6 to 16 counted in GBK bytes: an ASCII character is one byte and each of these
// Chinese characters is two. So "管理员" is 3 characters but 6 bytes and is accepted, nine characters
// give 18 bytes and are refused, eight give exactly 16 and are accepted, and "一二a" is 2+2+1 = 5
// and is refused. Both bounds share one message.
void TestAdminAccount::passwordLengthIsCountedInGbkBytes_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("text");
    const QString lengthText = QStringLiteral("密码长度最小为6，最大为16！");
    const QString created = QStringLiteral("这是您第一次运行Brellow服务器端\n管理员注册成功，请记住您的管理员账号！");
    // An empty password is caught before the length check and gets its own message.
    QTest::newRow("empty") << QString() << Outcome::EmptyPassword << QStringLiteral("请输入管理员密码！");
    QTest::newRow("5 ascii") << QStringLiteral("12345") << Outcome::BadPasswordLength << lengthText;
    QTest::newRow("6 ascii") << QStringLiteral("123456") << Outcome::FirstRunCreated << created;
    QTest::newRow("16 ascii") << QStringLiteral("abcdefghijklmnop") << Outcome::FirstRunCreated << created;
    QTest::newRow("17 ascii") << QStringLiteral("abcdefghijklmnopq") << Outcome::BadPasswordLength << lengthText;
    QTest::newRow("3 chinese = 6 bytes") << QStringLiteral("管理员") << Outcome::FirstRunCreated << created;
    QTest::newRow("9 chinese = 18 bytes") << QStringLiteral("一二三四五六七八九") << Outcome::BadPasswordLength << lengthText;
    QTest::newRow("8 chinese = 16 bytes") << QStringLiteral("一二三四五六七八") << Outcome::FirstRunCreated << created;
    QTest::newRow("2 chinese + 1 ascii = 5") << QStringLiteral("一二a") << Outcome::BadPasswordLength << lengthText;
}

void TestAdminAccount::passwordLengthIsCountedInGbkBytes()
{
    QFETCH(QString, password);
    QFETCH(Outcome, outcome);
    QFETCH(QString, text);
    // Every row starts on an empty folder, so an accepted password always takes the first-run path
    // and creates the administrator.
    CAdminAccount account(m_path);
    const AdminLoginResult result = account.Login(password);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.text, text);
    // A first-run success is shown as an info message box; each refusal points at the password
    // field with a warning icon.
    if (outcome == Outcome::FirstRunCreated) {
        QCOMPARE(result.target, Target::MessageBox);
        QCOMPARE(result.title, QStringLiteral("登录成功提示"));
        QCOMPARE(result.icon, int(AdminLoginResult::kInfo));
        QVERIFY(result.Succeeded());
    } else {
        // Refused before the database is touched: no file appears.
        QCOMPARE(result.target, Target::PasswordField);
        QCOMPARE(result.title, QStringLiteral("密码"));
        QCOMPARE(result.icon, int(AdminLoginResult::kWarning));
        QVERIFY(!result.Succeeded());
        QVERIFY(!QFile::exists(m_path));
    }
}

// After a first-run Login the file must hold one administrator row: a hashed password that
// verifies, type 0, and empty text in the remaining columns.
void TestAdminAccount::firstRunCreatesDatabaseAndAdministrator()
{
    CAdminAccount account(m_path);
    QCOMPARE(account.Login(QStringLiteral("first-pass")).outcome, Outcome::FirstRunCreated);

    CDbSQLite db;
    QVERIFY(db.Open(m_path));
    auto row = db.Prepare(QString::fromLatin1(UserStatements::SelectUserByName));
    row->BindText(1, QStringLiteral("admin"));
    QVERIFY(row->NextRow());
    QVERIFY(IsHashedPassword(row->ColumnText(1)));
    QVERIFY(VerifyPassword(row->ColumnText(1), QStringLiteral("first-pass")));
    QCOMPARE(row->ColumnInt(2), 0);
    // Columns 3 to 7 compare equal to an empty string rather than the "(null)" text a NULL reads
    // as, so first-run stores empty values there.
    for (int column = 3; column < 8; ++column)
        QCOMPARE(row->ColumnText(column), QString());
    // A second NextRow failing shows that the name matches exactly one row.
    QVERIFY(!row->NextRow());
    QVERIFY(m_boxes.isEmpty());
}

// Creates the administrator, then checks a wrong and a right password through the same
// CAdminAccount.
void TestAdminAccount::laterLoginsCheckThePassword()
{
    CAdminAccount account(m_path);
    QCOMPARE(account.Login(QStringLiteral("first-pass")).outcome, Outcome::FirstRunCreated);

    const AdminLoginResult wrong = account.Login(QStringLiteral("other-pass"));
    QCOMPARE(wrong.outcome, Outcome::WrongPassword);
    QCOMPARE(wrong.target, Target::PasswordField);
    QCOMPARE(wrong.title, QStringLiteral("密码"));
    QCOMPARE(wrong.text, QStringLiteral("管理员密码错误，请重新输入！"));
    QCOMPARE(wrong.icon, int(AdminLoginResult::kError));

    // The same object retries: the form stays open after a failure.
    const AdminLoginResult right = account.Login(QStringLiteral("first-pass"));
    // A plain login has no widget to focus, hence Target::None, and Succeeded is true.
    QCOMPARE(right.outcome, Outcome::LoggedIn);
    QCOMPARE(right.target, Target::None);
    QVERIFY(right.Succeeded());
}

// Uses a folder with no data subfolder, so the open fails on first run and the result is an error
// message box rather than a field warning.
void TestAdminAccount::firstRunWithoutDataFolderFailsAndCreatesNothing()
{
    QTemporaryDir empty;
    const QString path = empty.filePath(QStringLiteral("data/allUsers.db"));
    CAdminAccount account(path);
    const AdminLoginResult result = account.Login(QStringLiteral("first-pass"));
    QCOMPARE(result.outcome, Outcome::DatabaseOpenFailed);
    QCOMPARE(result.target, Target::MessageBox);
    QCOMPARE(result.title, QStringLiteral("错误提示"));
    QCOMPARE(result.text, QStringLiteral("数据库打开出错，请检查数据库文件！"));
    QVERIFY(!result.Succeeded());
    // Neither the file nor its parent folder is created by the failed open.
    QVERIFY(!QFile::exists(empty.filePath(QStringLiteral("data"))));
}

// Every row stores the same hashed password that Login is given, so only the stored type or the
// missing row decides the outcome: 2 and 1 are refused as not administrator, -1 has no row, and 0
// logs in.
void TestAdminAccount::administratorRowChecks_data()
{
    QTest::addColumn<int>("adminType");   // -1: no administrator row
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("text");
    const int name = int(Target::NameField);
    QTest::newRow("muted administrator") << 2 << Outcome::NotAdministrator << name
                                         << QStringLiteral("你输入的不是管理员账户，请重新输入！");
    QTest::newRow("normal user type") << 1 << Outcome::NotAdministrator << name
                                      << QStringLiteral("你输入的不是管理员账户，请重新输入！");
    QTest::newRow("row missing") << -1 << Outcome::NoSuchAccount << name
                                 << QStringLiteral("管理员账号错误，请重新输入！");
    QTest::newRow("administrator") << 0 << Outcome::LoggedIn << int(Target::None) << QString();
}

void TestAdminAccount::administratorRowChecks()
{
    QFETCH(int, adminType);
    QFETCH(Outcome, outcome);
    QFETCH(int, target);
    QFETCH(QString, text);
    // Storing a hash here keeps the plain-password rewrite out of these cases.
    makeDatabase(adminType, HashPassword(QStringLiteral("right-pass")));
    const AdminLoginResult result = CAdminAccount(m_path).Login(QStringLiteral("right-pass"));
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(int(result.target), target);
    QCOMPARE(result.text, text);
    // Both name-field refusals share the title and the error icon; the LoggedIn row has no title
    // to check.
    if (target == int(Target::NameField)) {
        QCOMPARE(result.title, QStringLiteral("管理员"));
        QCOMPARE(result.icon, int(AdminLoginResult::kError));
    }
}

// A plain stored password survives a failed login, becomes a verifying hash on the first success,
// and is not rewritten on the next success. Hashes of one password differ each time (see
// tst_database), so the equal value after the third login shows that no second rewrite happened.
void TestAdminAccount::plainAdministratorPasswordIsRewrittenOnSuccessOnly()
{
    makeDatabase(0, QStringLiteral("plain-pass"));
    CAdminAccount account(m_path);
    QCOMPARE(account.Login(QStringLiteral("wrong-pass")).outcome, Outcome::WrongPassword);
    QCOMPARE(storedAdminPassword(), QStringLiteral("plain-pass"));

    QCOMPARE(account.Login(QStringLiteral("plain-pass")).outcome, Outcome::LoggedIn);
    const QString hashed = storedAdminPassword();
    QVERIFY(IsHashedPassword(hashed));
    QVERIFY(VerifyPassword(hashed, QStringLiteral("plain-pass")));

    QCOMPARE(account.Login(QStringLiteral("plain-pass")).outcome, Outcome::LoggedIn);
    QCOMPARE(storedAdminPassword(), hashed);
    // The rewrite raises no error box.
    QVERIFY(m_boxes.isEmpty());
}

// Builds main on QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestAdminAccount)
#include "tst_admin_account.moc"
