/*
 * Tests the SQLite wrapper (CDbSQLite and its prepared statements), the SQL texts in
 * UserStatements, the password helpers and the date helper, each on a fresh file. init creates
 * data/allUsers.db and the users table, then adds an administrator row, hashed once in
 * initTestCase, inside a transaction that must commit; cleanup closes the connection before the
 * folder is removed. Tests read through Prepare, BindText, NextRow and ColumnText or ColumnInt.
 * Failed or missing reads come back as "(null)" and 0, and NotifierRecorder captures the error
 * boxes so each test can assert exactly which failures were reported.
 */
#include "db/CDbSQLite.h"
#include "db/DbDate.h"
#include "db/DbErrorNotifier.h"
#include "db/UserPasswords.h"
#include "db/UserStatements.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace UserStatements;

namespace {

// The error boxes the wrapper raised, as "caption|text".
class NotifierRecorder
{
public:
    // Records only from its construction on, so a test builds it after the setup steps whose boxes
    // should not count.
    NotifierRecorder()
    {
        DbErrorNotifier::setHandler([this](const QString &caption, const QString &text) {
            boxes << caption + QLatin1Char('|') + text;
        });
    }
    // Clearing the handler here means the lambda's captured this is not used once the recorder is
    // gone.
    ~NotifierRecorder() { DbErrorNotifier::setHandler(nullptr); }
    QStringList boxes;
};

// UserStatements holds its statements as char strings; Latin-1 maps each byte to one character,
// which suits their ASCII text.
QString text(const char *statement)
{
    return QString::fromLatin1(statement);
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newFileIsUtf16WithTheUsersTable();
    void outsideTextIsStoredAndFoundVerbatim_data();
    void outsideTextIsStoredAndFoundVerbatim();
    void missingRowReadsAsNullTextAndZero();
    void namesDifferingInCaseAreDifferentAccounts();
    void duplicateInsertReportsErrorButCommitSucceeds();
    void failedStepsReportThroughTheNotifier_data();
    void failedStepsReportThroughTheNotifier();
    void lockedDatabaseReportsBusyAtOnce();
    void uncommittedTransactionIsRolledBackOnClose();
    void reopeningClosesTheEarlierConnection();
    void listQueriesSkipTheAdministrator();
    void clearNoticeKeepsTheDate();
    void muteTypeIsBoundAsInteger();
    void missingDataFolderFailsOpenAndCreatesNothing();

    void hashesAreSaltedAndMarked();
    void verifyPassword_data();
    void verifyPassword();
    void checkUserPasswordRewritesPlainValueOnFirstSuccessOnly();
    void dbDateIsIsoLocalDate();

private:
    void addUser(const QString &name, const QString &password);
    QString storedPassword(const QString &name);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // One connection serves every test; init opens it on each new file.
    CDbSQLite m_db;
    QString m_adminHash;   // hashing costs; one is enough for the fixture
};

void TestDatabase::initTestCase()
{
    // A hashed value must be recognised as one, or the fixture's administrator row would look like
    // a plain password.
    m_adminHash = HashPassword(QStringLiteral("adminpw"));
    QVERIFY(IsHashedPassword(m_adminHash));
}

void TestDatabase::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("data")));
    m_path = m_dir->filePath(QStringLiteral("data/allUsers.db"));
    QVERIFY(m_db.Open(m_path));
    QVERIFY(m_db.RunStatement(text(CreateUsersTable)));
    // The insert must both run and commit, so every test starts after a working Begin/Commit pair.
    m_db.BeginTransaction();
    QVERIFY(m_db.RunStatement(text(InsertAdministrator), {QStringLiteral("admin"), m_adminHash}));
    QVERIFY(m_db.CommitTransaction());
}

void TestDatabase::cleanup()
{
    // Closed before the folder is deleted, so the file is no longer held open.
    m_db.Close();
    m_dir.reset();
}

// Stores the password exactly as given; callers pass a hash or, to test the rewrite, plain text.
void TestDatabase::addUser(const QString &name, const QString &password)
{
    m_db.BeginTransaction();
    QVERIFY(m_db.RunStatement(text(InsertUser), {name, password}));
    QVERIFY(m_db.CommitTransaction());
}

// A missing row leaves ColumnText reading "(null)", which the tests compare against.
QString TestDatabase::storedPassword(const QString &name)
{
    auto select = m_db.Prepare(text(SelectPasswordByName));
    select->BindText(1, name);
    select->NextRow();
    return select->ColumnText(0);
}

void TestDatabase::newFileIsUtf16WithTheUsersTable()
{
    auto encoding = m_db.Prepare(QStringLiteral("PRAGMA encoding"));
    QVERIFY(encoding->NextRow());
    QVERIFY(encoding->ColumnText(0).startsWith(QLatin1String("UTF-16")));

    auto admin = m_db.Prepare(text(SelectUserByName));
    admin->BindText(1, QStringLiteral("admin"));
    QVERIFY(admin->NextRow());
    QCOMPARE(admin->ColumnText(0), QStringLiteral("admin"));
    QVERIFY(IsHashedPassword(admin->ColumnText(1)));
    QCOMPARE(admin->ColumnInt(2), 0);
    for (int column = 3; column < 8; ++column)
        QCOMPARE(admin->ColumnText(column), QString());
}

// Names and notices full of quotes, statement breaks, placeholder marks and Chinese text; all are
// bound as parameters, and each must come back exactly as stored.
void TestDatabase::outsideTextIsStoredAndFoundVerbatim_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("notice");
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien") << QStringLiteral("it's mine");
    QTest::newRow("statement break") << QStringLiteral("x');DROP TABLE UsersInfo;--")
                                     << QStringLiteral("'; DELETE FROM UsersInfo; --");
    QTest::newRow("always true") << QStringLiteral("' OR '1'='1") << QStringLiteral("\" OR \"\"=\"");
    QTest::newRow("placeholders") << QStringLiteral("?1 ?2 :a @b $c") << QStringLiteral("%s %d {1}");
    QTest::newRow("chinese") << QStringLiteral("张三") << QStringLiteral("公告内容；分号");
}

void TestDatabase::outsideTextIsStoredAndFoundVerbatim()
{
    QFETCH(QString, name);
    QFETCH(QString, notice);
    addUser(name, HashPassword(QStringLiteral("secret")));
    addUser(QStringLiteral("bystander"), HashPassword(QStringLiteral("secret")));

    m_db.BeginTransaction();
    // The parameter order is date, title, detail, name; the same text goes into both title and
    // detail.
    QVERIFY(m_db.RunStatement(text(UpdateNoticeByName), {QStringLiteral("2024-05-06"), notice, notice, name}));
    QVERIFY(m_db.CommitTransaction());

    auto found = m_db.Prepare(text(SelectNoticeOfUser));
    found->BindText(1, name);
    QVERIFY(found->NextRow());
    QCOMPARE(found->ColumnText(1), notice);
    QCOMPARE(found->ColumnText(2), notice);

    // Nothing else was touched: the table and the other rows are still there.
    QCOMPARE(storedPassword(name).isEmpty(), false);
    // NullText is the "(null)" marker, so the bystander row still exists.
    QVERIFY(storedPassword(QStringLiteral("bystander")) != CSqlStatement::NullText());
    auto others = m_db.Prepare(text(SelectNoticeOfUser));
    others->BindText(1, QStringLiteral("bystander"));
    QVERIFY(others->NextRow());
    QCOMPARE(others->ColumnText(1), QString());
    // The odd name still authenticates with its password.
    QCOMPARE(CheckUserPassword(m_db, name, QStringLiteral("secret")), PasswordCheckResult::PasswordOk);
}

// A read with no current row is not an error: text reads "(null)", integers read 0 and no box is
// raised. The same holds after the last row, for an SQL NULL value and for a column index past the
// end.
void TestDatabase::missingRowReadsAsNullTextAndZero()
{
    NotifierRecorder recorder;
    auto select = m_db.Prepare(text(SelectPasswordAndType));
    select->BindText(1, QStringLiteral("nobody"));
    QVERIFY(!select->NextRow());
    QCOMPARE(select->ColumnText(0), QStringLiteral("(null)"));
    QCOMPARE(select->ColumnInt(1), 0);

    // After the last row has been read, too.
    auto single = m_db.Prepare(text(SelectTypeByName));
    single->BindText(1, QStringLiteral("admin"));
    QVERIFY(single->NextRow());
    QCOMPARE(single->ColumnInt(0), 0);
    QVERIFY(!single->NextRow());
    QCOMPARE(single->ColumnText(0), QStringLiteral("(null)"));

    // An SQL NULL value and a column past the end read alike.
    auto nullValue = m_db.Prepare(QStringLiteral("SELECT NULL"));
    QVERIFY(nullValue->NextRow());
    QCOMPARE(nullValue->ColumnText(0), QStringLiteral("(null)"));
    QCOMPARE(nullValue->ColumnText(5), QStringLiteral("(null)"));
    QCOMPARE(nullValue->ColumnInt(5), 0);
    QVERIFY(recorder.boxes.isEmpty());
}

// Both inserts succeed silently, so name uniqueness is case-sensitive; "BOB" and "bob " find
// nothing, and each spelling keeps its own password.
void TestDatabase::namesDifferingInCaseAreDifferentAccounts()
{
    NotifierRecorder recorder;
    addUser(QStringLiteral("bob"), HashPassword(QStringLiteral("lower1")));
    addUser(QStringLiteral("Bob"), HashPassword(QStringLiteral("upper1")));
    QVERIFY(recorder.boxes.isEmpty());
    QCOMPARE(storedPassword(QStringLiteral("BOB")), QStringLiteral("(null)"));
    QCOMPARE(storedPassword(QStringLiteral("bob ")), QStringLiteral("(null)"));
    QCOMPARE(CheckUserPassword(m_db, QStringLiteral("Bob"), QStringLiteral("upper1")), PasswordCheckResult::PasswordOk);
    QCOMPARE(CheckUserPassword(m_db, QStringLiteral("Bob"), QStringLiteral("lower1")), PasswordCheckResult::WrongPassword);
}

// The duplicate insert fails with one box, yet the commit still succeeds: a failed statement does
// not end the transaction, and carol's first password stays.
void TestDatabase::duplicateInsertReportsErrorButCommitSucceeds()
{
    addUser(QStringLiteral("carol"), HashPassword(QStringLiteral("first1")));
    const QString before = storedPassword(QStringLiteral("carol"));

    NotifierRecorder recorder;
    m_db.BeginTransaction();
    QVERIFY(!m_db.RunStatement(text(InsertUser), {QStringLiteral("carol"), HashPassword(QStringLiteral("second"))}));
    QVERIFY(m_db.CommitTransaction());
    QCOMPARE(recorder.boxes, QStringList{QStringLiteral("CSqlStatement::Execute|SQLITE_ERROR")});
    QCOMPARE(storedPassword(QStringLiteral("carol")), before);
}

// Failures of Execute use the caption "CSqlStatement::Execute" with the bare code as text;
// failures of NextRow use the default caption with "CSqlStatement::NextRow CODE". Malformed SQL is
// reported as SQLITE_MISUSE at the step rather than as a syntax error. abs() of
// -9223372036854775807 - 1, the smallest 64-bit integer, overflows and fails with SQLITE_ERROR. A
// commit with no open transaction also gives SQLITE_ERROR.
void TestDatabase::failedStepsReportThroughTheNotifier_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("useNextRow");
    QTest::addColumn<QString>("box");
    const QString executeCaption = QStringLiteral("CSqlStatement::Execute|");
    const QString rowCaption = DbErrorNotifier::defaultErrorCaption() + QLatin1Char('|');
    QTest::newRow("malformed, Execute") << QStringLiteral("SELEC nonsense") << false
                                        << executeCaption + QStringLiteral("SQLITE_MISUSE");
    QTest::newRow("malformed, NextRow") << QStringLiteral("SELEC nonsense") << true
                                        << rowCaption + QStringLiteral("CSqlStatement::NextRow SQLITE_MISUSE");
    QTest::newRow("run-time error, NextRow") << QStringLiteral("SELECT abs(-9223372036854775807 - 1)") << true
                                             << rowCaption + QStringLiteral("CSqlStatement::NextRow SQLITE_ERROR");
    QTest::newRow("commit without transaction") << text(Commit) << false
                                                << executeCaption + QStringLiteral("SQLITE_ERROR");
}

void TestDatabase::failedStepsReportThroughTheNotifier()
{
    QFETCH(QString, statement);
    QFETCH(bool, useNextRow);
    QFETCH(QString, box);
    NotifierRecorder recorder;
    auto prepared = m_db.Prepare(statement);
    // Each failure raises exactly one box.
    QVERIFY(!(useNextRow ? prepared->NextRow() : prepared->Execute()));
    QCOMPARE(recorder.boxes, QStringList{box});
}

void TestDatabase::lockedDatabaseReportsBusyAtOnce()
{
    CDbSQLite other;
    QVERIFY(other.Open(m_path));
    // Prepared before the lock: preparing needs the schema, which the lock would hide.
    auto select = other.Prepare(text(SelectTypeByName));
    select->BindText(1, QStringLiteral("admin"));
    // m_db's open transaction keeps the other connection from both starting its own and reading,
    // and both fail at once with SQLITE_BUSY rather than waiting.
    QVERIFY(m_db.BeginTransaction());

    NotifierRecorder recorder;
    QVERIFY(!other.BeginTransaction());
    QVERIFY(!select->NextRow());
    QCOMPARE(recorder.boxes, (QStringList{QStringLiteral("CSqlStatement::Execute|SQLITE_BUSY"),
                                          DbErrorNotifier::defaultErrorCaption() + QStringLiteral("|CSqlStatement::NextRow SQLITE_BUSY")}));
    select.reset();
    QVERIFY(m_db.CommitTransaction());
}

// Closing with a transaction still open discards the insert, so dave is missing after reopening.
void TestDatabase::uncommittedTransactionIsRolledBackOnClose()
{
    m_db.BeginTransaction();
    QVERIFY(m_db.RunStatement(text(InsertUser), {QStringLiteral("dave"), HashPassword(QStringLiteral("secret"))}));
    m_db.Close();
    QVERIFY(m_db.Open(m_path));
    QCOMPARE(storedPassword(QStringLiteral("dave")), QStringLiteral("(null)"));
}

// Opening a second file while a transaction is open on the first must release the first
// connection.
void TestDatabase::reopeningClosesTheEarlierConnection()
{
    QTemporaryDir otherDir;
    QVERIFY(QDir(otherDir.path()).mkdir(QStringLiteral("data")));
    const QString otherPath = otherDir.filePath(QStringLiteral("data/allUsers.db"));
    // An open transaction on the first file would keep it locked if the connection stayed open.
    m_db.BeginTransaction();
    QVERIFY(m_db.Open(otherPath));
    QCOMPARE(m_db.Path(), otherPath);
    // The new file has no UsersInfo table, so the select cannot be prepared and reads "(null)".
    QCOMPARE(storedPassword(QStringLiteral("admin")), QStringLiteral("(null)"));

    // A fresh connection can begin and commit on the first file, which it could not do while the
    // earlier lock was held.
    CDbSQLite first;
    QVERIFY(first.Open(m_path));
    QVERIFY(first.BeginTransaction());
    QVERIFY(first.CommitTransaction());
}

// The list queries take the administrator's name as a parameter and leave that row out. erin has a
// recorded login (parameters ip, date, name), while frank has none and lists as "frank//". Only
// frank has a titled notice for clients, and admin's notice detail stays readable through its own
// query.
void TestDatabase::listQueriesSkipTheAdministrator()
{
    addUser(QStringLiteral("erin"), HashPassword(QStringLiteral("secret")));
    addUser(QStringLiteral("frank"), HashPassword(QStringLiteral("secret")));
    m_db.BeginTransaction();
    m_db.RunStatement(text(RecordLogin), {QStringLiteral("10.0.0.7"), QStringLiteral("2024-01-02"), QStringLiteral("erin")});
    m_db.RunStatement(text(UpdateNoticeByName), {QStringLiteral("2024-01-03"), QStringLiteral("t"), QStringLiteral("d"), QStringLiteral("frank")});
    m_db.RunStatement(text(UpdateNoticeDetailByName), {QStringLiteral("admin notice"), QStringLiteral("admin")});
    QVERIFY(m_db.CommitTransaction());

    QStringList users;
    auto list = m_db.Prepare(text(SelectUserListForAdmin));
    list->BindText(1, QStringLiteral("admin"));
    while (list->NextRow())
        users << list->ColumnText(0) + QLatin1Char('/') + list->ColumnText(1) + QLatin1Char('/') + list->ColumnText(2);
    // Sorted because the query returns rows in no fixed order.
    users.sort();
    QCOMPARE(users, (QStringList{QStringLiteral("erin/10.0.0.7/2024-01-02"), QStringLiteral("frank//")}));

    QStringList notices;
    auto forClients = m_db.Prepare(text(SelectNoticeListForClients));
    forClients->BindText(1, QStringLiteral("admin"));
    while (forClients->NextRow())
        notices << forClients->ColumnText(0) + QLatin1Char('/') + forClients->ColumnText(1) + QLatin1Char('/') + forClients->ColumnText(2);
    QCOMPARE(notices, QStringList{QStringLiteral("2024-01-03/frank/t")});

    auto detail = m_db.Prepare(text(SelectNoticeDetailByName));
    detail->BindText(1, QStringLiteral("admin"));
    QVERIFY(detail->NextRow());
    QCOMPARE(detail->ColumnText(0), QStringLiteral("admin notice"));
}

void TestDatabase::clearNoticeKeepsTheDate()
{
    addUser(QStringLiteral("gina"), HashPassword(QStringLiteral("secret")));
    m_db.BeginTransaction();
    m_db.RunStatement(text(UpdateNoticeByName), {QStringLiteral("2023-12-31"), QStringLiteral("title"), QStringLiteral("detail"), QStringLiteral("gina")});
    QVERIFY(m_db.CommitTransaction());
    // Runs with no transaction open, so the statement commits on its own.
    m_db.RunStatement(text(ClearNoticeByName), {QStringLiteral("gina")});

    auto notice = m_db.Prepare(text(SelectNoticeOfUser));
    notice->BindText(1, QStringLiteral("gina"));
    // Clearing empties title and detail but keeps the date.
    QVERIFY(notice->NextRow());
    QCOMPARE(notice->ColumnText(0), QStringLiteral("2023-12-31"));
    QCOMPARE(notice->ColumnText(1), QString());
    QCOMPARE(notice->ColumnText(2), QString());

    auto forClients = m_db.Prepare(text(SelectNoticeListForClients));
    forClients->BindText(1, QStringLiteral("admin"));
    // Rows with an empty title are left out of the clients' list.
    QVERIFY(!forClients->NextRow());

    // The administrator's list still has the row, with an empty title the page skips.
    auto forAdmin = m_db.Prepare(text(SelectNoticeListForAdmin));
    forAdmin->BindText(1, QStringLiteral("admin"));
    QVERIFY(forAdmin->NextRow());
    QCOMPARE(forAdmin->ColumnText(1), QStringLiteral("gina"));
    QCOMPARE(forAdmin->ColumnText(2), QString());
}

// A new user starts at type 1. Passing 2 as an int makes the stored value an SQL integer rather
// than text, which typeof confirms.
void TestDatabase::muteTypeIsBoundAsInteger()
{
    addUser(QStringLiteral("hank"), HashPassword(QStringLiteral("secret")));
    auto typeOf = [this] {
        auto select = m_db.Prepare(text(SelectTypeByName));
        select->BindText(1, QStringLiteral("hank"));
        select->NextRow();
        return select->ColumnInt(0);
    };
    QCOMPARE(typeOf(), 1);
    m_db.BeginTransaction();
    QVERIFY(m_db.RunStatement(text(UpdateTypeByName), {2, QStringLiteral("hank")}));
    QVERIFY(m_db.CommitTransaction());
    QCOMPARE(typeOf(), 2);
    auto raw = m_db.Prepare(QStringLiteral("SELECT typeof(type) FROM UsersInfo WHERE username='hank'"));
    QVERIFY(raw->NextRow());
    QCOMPARE(raw->ColumnText(0), QStringLiteral("integer"));
}

// Open fails when the data folder is missing, leaves the connection closed and creates no folder.
// Preparing on the closed connection gives an unprepared statement whose reads fail as "(null)",
// and Begin and Commit fail too. Three boxes are counted; only the second, from Execute, is
// checked by text.
void TestDatabase::missingDataFolderFailsOpenAndCreatesNothing()
{
    QTemporaryDir empty;
    const QString path = empty.filePath(QStringLiteral("data/allUsers.db"));
    CDbSQLite db;
    QVERIFY(!db.Open(path));
    QVERIFY(!db.IsOpen());
    QVERIFY(!QFile::exists(empty.filePath(QStringLiteral("data"))));

    NotifierRecorder recorder;
    auto select = db.Prepare(text(SelectPasswordByName));
    QVERIFY(!select->IsPrepared());
    QVERIFY(!select->NextRow());
    QCOMPARE(select->ColumnText(0), QStringLiteral("(null)"));
    QVERIFY(!db.BeginTransaction());
    QVERIFY(!db.CommitTransaction());
    QCOMPARE(recorder.boxes.size(), 3);
    QCOMPARE(recorder.boxes.at(1), QStringLiteral("CSqlStatement::Execute|SQLITE_MISUSE"));
}

// Two hashes of one password differ, so each carries its own salt; both start with the
// "$argon2id$" marker, are longer than 20 characters and do not contain the password.
void TestDatabase::hashesAreSaltedAndMarked()
{
    const QString first = HashPassword(QStringLiteral("same-password"));
    const QString second = HashPassword(QStringLiteral("same-password"));
    QVERIFY(first != second);
    for (const QString &hash : {first, second}) {
        QVERIFY(hash.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(hash.size() > 20);
        QVERIFY(!hash.contains(QLatin1String("same-password")));
        QVERIFY(IsHashedPassword(hash));
    }
}

// needsRewrite is true only when a plain stored value matched. A hash given as the candidate does
// not match, and an empty stored value never matches, even an empty candidate.
void TestDatabase::verifyPassword_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("match");
    QTest::addColumn<bool>("needsRewrite");
    const QString hashed = HashPassword(QStringLiteral("密码abc"));
    QTest::newRow("hash, right") << hashed << QStringLiteral("密码abc") << true << false;
    QTest::newRow("hash, wrong") << hashed << QStringLiteral("密码abd") << false << false;
    QTest::newRow("hash, empty candidate") << hashed << QString() << false << false;
    QTest::newRow("hash text as candidate") << hashed << hashed << false << false;
    QTest::newRow("plain, right") << QStringLiteral("plain1") << QStringLiteral("plain1") << true << true;
    QTest::newRow("plain, case differs") << QStringLiteral("plain1") << QStringLiteral("Plain1") << false << false;
    QTest::newRow("plain, trailing blank") << QStringLiteral("plain1") << QStringLiteral("plain1 ") << false << false;
    // A short plain password may begin like the marker; only long values are hashes.
    QTest::newRow("plain that looks marked") << QStringLiteral("$argon2id$x") << QStringLiteral("$argon2id$x") << true << true;
    QTest::newRow("empty stored value") << QString() << QString() << false << false;
}

void TestDatabase::verifyPassword()
{
    QFETCH(QString, stored);
    QFETCH(QString, candidate);
    QFETCH(bool, match);
    QFETCH(bool, needsRewrite);
    // Starting the flag at the opposite value shows that VerifyPassword sets it in every case
    // instead of leaving it alone.
    bool rewrite = !needsRewrite;
    QCOMPARE(VerifyPassword(stored, candidate, &rewrite), match);
    QCOMPARE(rewrite, needsRewrite);
}

// CheckUserPassword tells a missing user from a wrong password and leaves a plain value alone on
// failure. The first success rewrites it to a hash; later successes keep that same hash, and a
// wrong password is still refused against it.
void TestDatabase::checkUserPasswordRewritesPlainValueOnFirstSuccessOnly()
{
    addUser(QStringLiteral("ivan"), QStringLiteral("plainpw"));
    QCOMPARE(CheckUserPassword(m_db, QStringLiteral("nobody"), QStringLiteral("plainpw")), PasswordCheckResult::NoSuchUser);
    QCOMPARE(CheckUserPassword(m_db, QStringLiteral("ivan"), QStringLiteral("wrongpw")), PasswordCheckResult::WrongPassword);
    QCOMPARE(storedPassword(QStringLiteral("ivan")), QStringLiteral("plainpw"));

    QCOMPARE(CheckUserPassword(m_db, QStringLiteral("ivan"), QStringLiteral("plainpw")), PasswordCheckResult::PasswordOk);
    const QString rewritten = storedPassword(QStringLiteral("ivan"));
    QVERIFY(IsHashedPassword(rewritten));

    QCOMPARE(CheckUserPassword(m_db, QStringLiteral("ivan"), QStringLiteral("plainpw")), PasswordCheckResult::PasswordOk);
    QCOMPARE(storedPassword(QStringLiteral("ivan")), rewritten);
    QCOMPARE(CheckUserPassword(m_db, QStringLiteral("ivan"), QStringLiteral("wrongpw")), PasswordCheckResult::WrongPassword);
}

void TestDatabase::dbDateIsIsoLocalDate()
{
    // CurrentDbDate is today's local date as yyyy-MM-dd.
    QCOMPARE(CurrentDbDate(), QDate::currentDate().toString(Qt::ISODate));
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
