// The real `dunmoor --headless` program: start-up checks, the console over standard input, and a
// clean stop on signals.

#include "ServerFixture.h"
#include "admin/CAdminAccount.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Runs the built program as a child process with `--headless` and checks it only from outside:
// exit codes, standard error, standard output, console commands written to its standard input, and
// a network client. `init` gives each test row a fresh scratch folder as working directory, and
// `cleanup` kills any process still running before deleting that folder. Output arrives through
// `readyRead` handlers connected once in `initTestCase` and collects in `m_stdout`/`m_stderr`,
// which `waitForStdout` polls. Server tests first call `startListening`, which makes the data
// folder, starts on a free port with a password and waits for the listening line; console and
// client steps follow.
constexpr int kTimeoutMs = 30000;

// Uses the path from `DUNMOOR_BINARY` when that macro is built in and the file exists, and
// otherwise looks for `dunmoor` one folder above the test binary; an empty result makes
// `initTestCase` skip every test.
QString dunmoorBinary()
{
#ifdef DUNMOOR_BINARY
    if (QFileInfo::exists(QStringLiteral(DUNMOOR_BINARY)))
        return QStringLiteral(DUNMOOR_BINARY);
#endif
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../dunmoor");
    return QFileInfo::exists(beside) ? QFileInfo(beside).canonicalFilePath() : QString();
}

} // namespace

class TestHeadless : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusesToStart_data();
    void refusesToStart();
    void consoleRoundTripAndEndOfInput();
    void stopsCleanly_data();
    void stopsCleanly();

private:
    // Starts the program in the scratch folder; a null password leaves the variable unset.
    void start(const QStringList &arguments, const QString &password);
    // Starts on a free port with a password and waits for the listening line.
    bool startListening();
    // Each console command goes out as UTF-8 ending in a newline, the line unit the console reader
    // expects.
    void writeLine(const QString &line) { m_process.write((line + QLatin1Char('\n')).toUtf8()); }
    bool waitForStdout(const QString &text);

    QString m_binary;
    // Recreated in `init` and reset in `cleanup`, so a row has no data folder unless the test
    // makes one.
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_process;
    // Appended by the `readyRead` handlers; cleared in `init` and again before each start attempt
    // in `startListening`.
    QString m_stdout;
    QString m_stderr;
    quint16 m_port = 0;
};

void TestHeadless::initTestCase()
{
    m_binary = dunmoorBinary();
    if (m_binary.isEmpty())
        QSKIP("the dunmoor program is not built");
    // The handlers append every chunk, so a wait can match text that arrived split over several
    // reads.
    connect(&m_process, &QProcess::readyReadStandardOutput, this,
            [this] { m_stdout += QString::fromUtf8(m_process.readAllStandardOutput()); });
    connect(&m_process, &QProcess::readyReadStandardError, this,
            [this] { m_stderr += QString::fromUtf8(m_process.readAllStandardError()); });
}

void TestHeadless::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("ini")));
    m_stdout.clear();
    m_stderr.clear();
}

void TestHeadless::cleanup()
{
    // A row that fails midway can leave the server running; killing it here keeps it from
    // outliving its scratch folder, which is deleted next.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(kTimeoutMs);
    }
    m_dir.reset();
}

void TestHeadless::start(const QStringList &arguments, const QString &password)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable is removed from the inherited environment first, so a password set in the shell
    // running the tests cannot reach a row meant to have none.
    environment.remove(QStringLiteral("BRELLOW_ADMIN_PASSWORD"));
    // Only a null string leaves the variable unset; an empty but non-null string would set it to
    // an empty value.
    if (!password.isNull())
        environment.insert(QStringLiteral("BRELLOW_ADMIN_PASSWORD"), password);
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(m_dir->path());
    m_process.start(m_binary, QStringList{QStringLiteral("--headless")} + arguments);
}

// The wait also ends when the process exits, so a program that refused to start does not cost the
// full 30 s; on a miss both streams are logged.
bool TestHeadless::waitForStdout(const QString &text)
{
    (void)QTest::qWaitFor([&] { return m_stdout.contains(text) || m_process.state() == QProcess::NotRunning; },
                    kTimeoutMs);
    if (!m_stdout.contains(text))
        qWarning("no \"%s\" in: %s / %s", qPrintable(text), qPrintable(m_stdout), qPrintable(m_stderr));
    return m_stdout.contains(text);
}

bool TestHeadless::startListening()
{
    if (!QDir(m_dir->path()).mkpath(QStringLiteral("data")))
        return false;
    // A port free a moment ago can be taken meanwhile; try another then.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = ServerFixture::freePort();
        m_stdout.clear();
        m_stderr.clear();
        start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(m_port)}, QStringLiteral("admin-pw1"));
        if (waitForStdout(QStringLiteral("Dunmoor listening on 127.0.0.1:%1\n").arg(m_port)))
            return true;
        // After a miss the failed process is awaited so that `start` can reuse `m_process` on the
        // next attempt.
        m_process.waitForFinished(kTimeoutMs);
    }
    return false;
}

void TestHeadless::refusesToStart_data()
{
    // Each row gives the arguments, the password variable, whether a data folder exists, an admin
    // password stored beforehand, the expected exit code and the start of one standard error line.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("withData");
    QTest::addColumn<QString>("storedPassword");   // empty: first run
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QStringList none;
    QTest::newRow("no password") << none << QString() << true << QString() << 1
                                 << QStringLiteral("密码: 请输入管理员密码！");
    QTest::newRow("short password") << none << QStringLiteral("12345") << true << QString() << 1
                                    << QStringLiteral("密码: 密码长度最小为6，最大为16！");
    QTest::newRow("wrong password") << none << QStringLiteral("wrong-pw1") << true << QStringLiteral("right-pw1") << 1
                                    << QStringLiteral("密码: 管理员密码错误，请重新输入！");
    QTest::newRow("no data folder") << none << QStringLiteral("admin-pw1") << false << QString() << 1
                                    << QStringLiteral("错误提示: 数据库打开出错，请检查数据库文件！");
    // The command line accepts port 80; the range check that refuses it belongs to the server.
    QTest::newRow("port outside the rule") << QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:80")}
                                           << QStringLiteral("admin-pw1") << true << QString() << 1
                                           << QStringLiteral("端口: 端口只能在1024~65535之间");
    // Rows refused by the command line itself expect exit code 2, those refused later expect 1.
    QTest::newRow("unreadable --listen") << QStringList{QStringLiteral("--listen"), QStringLiteral("here")}
                                         << QStringLiteral("admin-pw1") << true << QString() << 2
                                         << QStringLiteral("--listen needs ADDR:PORT");
    QTest::newRow("unknown argument") << QStringList{QStringLiteral("--fast")}
                                      << QStringLiteral("admin-pw1") << true << QString() << 2
                                      << QStringLiteral("unknown argument \"--fast\"");
}

void TestHeadless::refusesToStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, password);
    QFETCH(bool, withData);
    QFETCH(QString, storedPassword);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    if (withData)
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("data")));
    // Creating the account with "right-pw1" first means the program meets an existing admin, so
    // "wrong-pw1" is checked against it instead of founding a new account.
    if (!storedPassword.isEmpty())
        QCOMPARE(CAdminAccount(m_dir->filePath(QStringLiteral("data/allUsers.db"))).Login(storedPassword).outcome,
                 AdminLoginResult::Outcome::FirstRunCreated);

    start(arguments, password);
    // Every row expects the program to exit on its own; a hang fails here after the timeout.
    QVERIFY(m_process.waitForFinished(kTimeoutMs));
    // Output still buffered at exit is collected so the checks see both streams whole.
    m_stdout += QString::fromUtf8(m_process.readAllStandardOutput());
    m_stderr += QString::fromUtf8(m_process.readAllStandardError());
    QCOMPARE(m_process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_process.exitCode(), exitCode);
    const QStringList lines = m_stderr.split(QLatin1Char('\n'));
    // Lines are matched by prefix, so text after the expected message is allowed.
    QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.startsWith(message); }),
             qPrintable(m_stderr));
    QVERIFY(!m_stdout.contains(QLatin1String("Dunmoor listening")));
    // Without a data folder the program must fail without creating one.
    if (!withData)
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("data"))));
}

void TestHeadless::consoleRoundTripAndEndOfInput()
{
    QVERIFY(startListening());
    // The scratch folder starts with no admin account, so this line is expected on every run of
    // this test.
    QVERIFY(m_stderr.contains(QStringLiteral("登录成功提示: 这是您第一次运行Brellow服务器端")));
    // The time must be two-digit fields, such as 09:05:01, and the line must start the output or
    // follow a newline.
    QVERIFY(m_stdout.contains(QRegularExpression(QStringLiteral("(^|\n)系统消息：服务器启动成功！ \\d\\d:\\d\\d:\\d\\d\n"))));

    TestClient alice;
    QVERIFY(alice.connectTo(m_port));
    QCOMPARE(alice.registerUser(QStringLiteral("alice"), QStringLiteral("alice-pw")), qint32(kRegisterOk));
    QVERIFY(alice.login(QStringLiteral("alice"), QStringLiteral("alice-pw")));

    writeLine(QStringLiteral("who"));
    // With alice as the only user, `who` prints one line per user and then the count.
    QVERIFY(waitForStdout(QStringLiteral("alice 127.0.0.1 speaking\nok 1 online\n")));
    // The braces check that the text is relayed unchanged rather than treated as a placeholder.
    writeLine(QStringLiteral("say 你好 {2}"));
    PacketInfo chat;
    QVERIFY(alice.waitForCode(kPublicChat, &chat));
    QCOMPARE(chat.text(), QStringLiteral("你好 {2}"));
    QVERIFY(waitForStdout(QStringLiteral("ok said to everybody\n")));
    // Braces are escaped here because `{2}` is a quantifier in a regular expression.
    QVERIFY(m_stdout.contains(QRegularExpression(QStringLiteral("\n你对所有人说 \\d\\d:\\d\\d:\\d\\d\n    你好 \\{2\\}\n"))));
    writeLine(QStringLiteral("frobnicate"));
    QVERIFY(waitForStdout(QStringLiteral("error: unknown command \"frobnicate\"")));

    // End of input: the console is gone, the server is not.
    m_process.closeWriteChannel();
    // Chat sent after standard input closed must still be relayed to the client and echoed on
    // standard output.
    alice.send(TestClient::publicChatRecord(QStringLiteral("alice"), QStringLiteral("still here")));
    QVERIFY(alice.waitForCode(kPublicChat, &chat));
    QCOMPARE(chat.text(), QStringLiteral("still here"));
    QVERIFY(waitForStdout(QStringLiteral("    still here\n")));
    // The process still running proves that end of input alone does not stop the server.
    QCOMPARE(m_process.state(), QProcess::Running);

    ::kill(pid_t(m_process.processId()), SIGTERM);
    // SIGTERM must end in a normal exit with code 0, not death by signal, and the client must be
    // dropped.
    QVERIFY(m_process.waitForFinished(kTimeoutMs));
    QCOMPARE(m_process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_process.exitCode(), 0);
    QVERIFY(alice.waitForDisconnected());
}

void TestHeadless::stopsCleanly_data()
{
    QTest::addColumn<int>("signalNumber");   // 0: the console's stop
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    // 0 picks the console's `stop` command instead of a signal.
    QTest::newRow("stop command") << 0;
}

void TestHeadless::stopsCleanly()
{
    QFETCH(int, signalNumber);
    QVERIFY(startListening());
    TestClient client;
    QVERIFY(client.connectTo(m_port));
    QVERIFY(client.sync());

    if (signalNumber != 0) {
        ::kill(pid_t(m_process.processId()), signalNumber);
    } else {
        writeLine(QStringLiteral("stop"));
    }
    QVERIFY(m_process.waitForFinished(kTimeoutMs));
    m_stdout += QString::fromUtf8(m_process.readAllStandardOutput());
    QCOMPARE(m_process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_process.exitCode(), 0);
    // Every way of stopping must exit with code 0 and disconnect the client.
    QVERIFY(client.waitForDisconnected());
    QVERIFY(m_stdout.contains(QStringLiteral("系统消息：服务器已经关闭！")));
    if (signalNumber == 0)
        QVERIFY(m_stdout.indexOf(QLatin1String("ok stopping\n")) < m_stdout.indexOf(QStringLiteral("系统消息：服务器已经关闭！")));
}

QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
