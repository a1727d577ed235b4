// The pieces of the headless program that work without a server: its command line and the
// line reader of its console.

#include "console/CConsoleInput.h"
#include "console/HeadlessOptions.h"

#include <QSignalSpy>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

// Tests `HeadlessOptions::Parse` and `CConsoleInput` in the test process, with no server. In
// `commandLine` each row gives the arguments, whether they are usable (no error) and the expected
// address and port; an empty address means no `--listen`. The console test writes bytes into a
// pipe whose read end `CConsoleInput` reads, and counts its `lineReceived` and `finished` signals
// with `QSignalSpy`.
class TestHeadlessParts : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void consoleLinesArriveWholeWhateverTheReads();
};

void TestHeadlessParts::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::newRow("headless only") << QStringList{QStringLiteral("--headless")} << true << QString() << 0;
    QTest::newRow("listen") << QStringList{QStringLiteral("--headless"), QStringLiteral("--listen"), QStringLiteral("0.0.0.0:2256")}
                            << true << QStringLiteral("0.0.0.0") << 2256;
    // The `=` form works too, and `--headless` may come after it.
    QTest::newRow("listen=") << QStringList{QStringLiteral("--listen=192.168.1.5:3000"), QStringLiteral("--headless")}
                             << true << QStringLiteral("192.168.1.5") << 3000;
    // The brackets are stripped, leaving the bare IPv6 address.
    QTest::newRow("ipv6 in brackets") << QStringList{QStringLiteral("--headless"), QStringLiteral("--listen"), QStringLiteral("[::1]:4000")}
                                      << true << QStringLiteral("::1") << 4000;
    // The port rule is the server's: an out-of-range number is passed on, not refused here.
    QTest::newRow("port out of range") << QStringList{QStringLiteral("--headless"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1:70000")}
                                       << true << QStringLiteral("127.0.0.1") << 70000;
    QTest::newRow("listen without value") << QStringList{QStringLiteral("--headless"), QStringLiteral("--listen")} << false << QString() << 0;
    QTest::newRow("no port") << QStringList{QStringLiteral("--headless"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1")} << false << QString() << 0;
    QTest::newRow("port not a number") << QStringList{QStringLiteral("--headless"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1:http")} << false << QString() << 0;
    // Only a literal address is accepted; a host name is refused.
    QTest::newRow("host name") << QStringList{QStringLiteral("--headless"), QStringLiteral("--listen"), QStringLiteral("server:2256")} << false << QString() << 0;
    // `--listen` alone is an error; it needs `--headless`.
    QTest::newRow("listen without headless") << QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:2256")} << false << QString() << 0;
    QTest::newRow("unknown argument") << QStringList{QStringLiteral("--headless"), QStringLiteral("-v")} << false << QString() << 0;
}

void TestHeadlessParts::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, usable);
    QFETCH(QString, address);
    QFETCH(int, port);
    const HeadlessOptions options = HeadlessOptions::Parse(arguments);
    // Arguments count as usable exactly when `error` is empty.
    QCOMPARE(options.error.isEmpty(), usable);
    if (!usable)
        return;
    QVERIFY(options.headless);
    // The "headless only" row expects no listen address and skips the address and port checks.
    QCOMPARE(options.hasListen, !address.isEmpty());
    if (options.hasListen) {
        QCOMPARE(options.address, QHostAddress(address));
        QCOMPARE(options.port, port);
    }
}

void TestHeadlessParts::consoleLinesArriveWholeWhateverTheReads()
{
    int fds[2];
    // The test holds the write end and feeds the reader through it as if it were standard input.
    QCOMPARE(::pipe2(fds, O_CLOEXEC), 0);
    CConsoleInput input(fds[0]);
    QSignalSpy lines(&input, &CConsoleInput::lineReceived);
    QSignalSpy finished(&input, &CConsoleInput::finished);

    auto write = [&](const QByteArray &bytes) {
        // A short write fails the test, so each chunk reaches the pipe whole.
        QCOMPARE(::write(fds[1], bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    };
    const QByteArray chinese = QStringLiteral("say 你好").toUtf8();
    // A line split inside a UTF-8 character, a CR LF line, and a last line without its end.
    write(chinese.left(chinese.size() - 1));
    QTest::qWait(0);
    // The missing byte ends the first line, and "who\r\n" must arrive as "who" with the CR
    // dropped.
    write(chinese.right(1) + "\nwho\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(lines.count(), 2, 20000);
    // "stop" has no newline; closing the write end ends the input, and the reader must still
    // deliver it as a line before `finished`.
    write("stop");
    ::close(fds[1]);
    QVERIFY(finished.wait(20000));
    // Exactly three lines: the end of input must not add an empty one.
    QCOMPARE(lines.count(), 3);
    QCOMPARE(lines.at(0).at(0).toString(), QStringLiteral("say 你好"));
    QCOMPARE(lines.at(1).at(0).toString(), QStringLiteral("who"));
    QCOMPARE(lines.at(2).at(0).toString(), QStringLiteral("stop"));
    QVERIFY(input.IsFinished());
    ::close(fds[0]);
}

QTEST_GUILESS_MAIN(TestHeadlessParts)
#include "tst_headless_parts.moc"
