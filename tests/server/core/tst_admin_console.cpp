// The administrator's console, driven line by line against a running core with loopback clients.

#include "OnlineServerFixture.h"
#include "console/CAdminConsole.h"

#include <QSignalSpy>
#include <QtTest>

// Drives CAdminConsole::Execute line by line against a running core with alice and bob logged in
// and carol as an account that is not online. It checks the returned answer lines, the packets the
// clients receive, the database columns and the ini file.
class TestAdminConsole : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void badLinesAreRefusedWithTheReason_data();
    void badLinesAreRefusedWithTheReason();
    void unknownUsersAreRefused_data();
    void unknownUsersAreRefused();

    void sayAndMsgReachTheClients();
    void filtersApplyAtOnceAndAreStored();
    void muteAndUnmute();
    void kickEndsTheConnection();
    void deleteUserTellsTheUserAndRemovesTheAccount();
    void deleteNoticeBroadcastsTheNewList();
    void systemNoticeGoesToEverybody();
    void registrationSwitch();
    void whoListsOnlineUsersWithQuotedNames();
    void stopIsAnsweredBeforeItHappens();

private:
    // Execute answers at once with a list of lines; a refusal is a single line that starts with
    // "error: ".
    QStringList run(const QString &line) { return m_console->Execute(line); }
    // The answer is exactly one line, the "ok" one.
    void expectOk(const QString &line, const QString &answer);

    // Owns the core and the clients; m_alice and m_bob only borrow pointers into it, so init sets
    // them again whenever a new fixture is built.
    std::unique_ptr<OnlineServerFixture> m_fixture;
    TestClient *m_alice = nullptr;
    TestClient *m_bob = nullptr;
    // Constructed on the fixture's core, so cleanupTestCase resets it before the fixture.
    std::unique_ptr<CAdminConsole> m_console;
};

// The refusal tables change nothing (each row checks that), so their rows share one server.
static bool sharesServerBetweenRows()
{
    // Matches on the test function name, so renaming either table test without changing these
    // strings gives each of its rows a server of its own.
    const QByteArray test = QTest::currentTestFunction();
    return test == "badLinesAreRefusedWithTheReason" || test == "unknownUsersAreRefused";
}

void TestAdminConsole::init()
{
    // For a shared table the first row builds the server and later rows reuse it; every other test
    // starts from a new fixture.
    if (m_fixture && sharesServerBetweenRows())
        return;
    // Drops anything left from an earlier test, including a server a shared table kept after its
    // last row.
    cleanupTestCase();
    m_fixture = std::make_unique<OnlineServerFixture>();
    // carol is created but not logged in; the offline refusals below rely on that.
    QVERIFY(m_fixture->startOnline({QStringLiteral("carol")}));
    m_alice = m_fixture->alice.get();
    m_bob = m_fixture->bob.get();
    m_console = std::make_unique<CAdminConsole>(*m_fixture->core);
}

void TestAdminConsole::cleanup()
{
    // A shared table keeps its server after a passing row; after a failed row the server is
    // dropped, because that row may have changed it, and the next row starts fresh.
    if (sharesServerBetweenRows() && !QTest::currentTestFailed())
        return;
    cleanupTestCase();
}

// QtTest also calls this after the last test, which releases a server kept by a shared table.
void TestAdminConsole::cleanupTestCase()
{
    m_console.reset();
    m_fixture.reset();
}

void TestAdminConsole::expectOk(const QString &line, const QString &answer)
{
    QCOMPARE(run(line), QStringList{answer});
}

// Each reason only has to appear inside the single error line. "say too long" uses 2501 characters
// against a 2500 limit. The admin notice uses 151 copies of one character and is refused as over
// 300 bytes, so that limit counts encoded bytes, not characters. Command words are matched without
// regard to case ("registration ON" and "STOP" pass later), but "maybe" and extra words after
// "who" or "stop" are refused.
void TestAdminConsole::badLinesAreRefusedWithTheReason_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty line") << QString() << QStringLiteral("error: empty line");
    QTest::newRow("blank line") << QStringLiteral("   ") << QStringLiteral("error: empty line");
    QTest::newRow("unknown command") << QStringLiteral("shout hi") << QStringLiteral("error: unknown command \"shout\"");
    QTest::newRow("say nothing") << QStringLiteral("say") << QStringLiteral("usage: say TEXT");
    QTest::newRow("say too long") << QStringLiteral("say ") + QString(2501, QLatin1Char('x'))
                                  << QStringLiteral("longer than 2500 characters");
    QTest::newRow("msg without name") << QStringLiteral("msg") << QStringLiteral("usage: msg NAME TEXT");
    QTest::newRow("msg without text") << QStringLiteral("msg bob") << QStringLiteral("nothing to send");
    QTest::newRow("mute without name") << QStringLiteral("mute") << QStringLiteral("usage: mute NAME");
    QTest::newRow("kick two words") << QStringLiteral("kick bob now") << QStringLiteral("unexpected text after the name");
    QTest::newRow("unclosed quote") << QStringLiteral("kick \"bob") << QStringLiteral("not closed");
    QTest::newRow("registration other") << QStringLiteral("registration maybe") << QStringLiteral("usage: registration on|off");
    QTest::newRow("filter other list") << QStringLiteral("filter secret a;") << QStringLiteral("usage: filter public LIST");
    QTest::newRow("system-notice alone") << QStringLiteral("system-notice") << QStringLiteral("usage: system-notice admin TEXT");
    QTest::newRow("system-notice other") << QStringLiteral("system-notice everybody x") << QStringLiteral("usage: system-notice admin TEXT");
    QTest::newRow("admin notice over 300 bytes") << QStringLiteral("system-notice admin ") + QString(151, QChar(0x4E2D))
                                                 << QStringLiteral("longer than 300 bytes");
    QTest::newRow("system-notice user admin") << QStringLiteral("system-notice user admin") << QStringLiteral("system-notice admin TEXT");
    QTest::newRow("delete the administrator") << QStringLiteral("delete-user admin") << QStringLiteral("cannot be deleted");
    QTest::newRow("delete-notice admin") << QStringLiteral("delete-notice admin") << QStringLiteral("system-notice admin TEXT");
    QTest::newRow("delete-notice without notice") << QStringLiteral("delete-notice carol") << QStringLiteral("error: carol has no notice");
    QTest::newRow("who with words") << QStringLiteral("who is there") << QStringLiteral("usage: who");
    QTest::newRow("stop with words") << QStringLiteral("stop now") << QStringLiteral("usage: stop");
}

void TestAdminConsole::badLinesAreRefusedWithTheReason()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    // The spy proves that no refused line, "stop now" included, asks the server to stop.
    QSignalSpy stop(m_console.get(), &CAdminConsole::stopRequested);
    const QStringList answer = run(line);
    QCOMPARE(answer.size(), 1);
    QVERIFY2(answer.first().startsWith(QLatin1String("error: ")), qPrintable(answer.first()));
    QVERIFY2(answer.first().contains(reason), qPrintable(answer.first()));

    // Nothing reached the clients, nothing was changed.
    QVERIFY(m_alice->sync());
    QVERIFY(m_alice->inbox().isEmpty());
    // Both clients stay online, admin keeps type 0 and no system notice was set, so the refusal
    // changed nothing.
    QCOMPARE(m_fixture->core->OnlineUsers().size(), 2);
    QCOMPARE(m_fixture->column(QStringLiteral("admin"), QStringLiteral("type")), QStringLiteral("0"));
    QCOMPARE(m_fixture->core->SystemNotice(), QString());
    // stopRequested is emitted later from the event loop, not inside Execute, so events are
    // processed before the spy is counted.
    QCoreApplication::processEvents();
    QCOMPARE(stop.count(), 0);
}

// carol has an account but is offline, ghost has no account. Names are matched exactly, so "Alice"
// is not alice, and a name full of quote characters is answered like any other unknown name.
void TestAdminConsole::unknownUsersAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer");
    const QString offline = QStringLiteral("error: carol is not online");
    const QString nobody = QStringLiteral("error: there is no account ghost");
    QTest::newRow("msg offline") << QStringLiteral("msg carol hello") << offline;
    QTest::newRow("mute offline") << QStringLiteral("mute carol") << offline;
    QTest::newRow("unmute offline") << QStringLiteral("unmute carol") << offline;
    QTest::newRow("kick offline") << QStringLiteral("kick carol") << offline;
    QTest::newRow("kick other case") << QStringLiteral("kick Alice") << QStringLiteral("error: Alice is not online");
    QTest::newRow("delete-user unknown") << QStringLiteral("delete-user ghost") << nobody;
    QTest::newRow("delete-notice unknown") << QStringLiteral("delete-notice ghost") << nobody;
    QTest::newRow("system-notice unknown") << QStringLiteral("system-notice user ghost") << nobody;
    QTest::newRow("injection-shaped name") << QStringLiteral("delete-user x'OR'1'='1")
                                           << QStringLiteral("error: there is no account x'OR'1'='1");
}

void TestAdminConsole::unknownUsersAreRefused()
{
    QFETCH(QString, line);
    QFETCH(QString, answer);
    QCOMPARE(run(line), QStringList{answer});
    QVERIFY(m_alice->sync());
    QVERIFY(m_alice->inbox().isEmpty());
    // carol's row is still there after every row, including the delete attempts.
    QVERIFY(m_fixture->column(QStringLiteral("carol"), QStringLiteral("username")) == QStringLiteral("carol"));
}

void TestAdminConsole::sayAndMsgReachTheClients()
{
    // "{3}" reaches the clients unchanged, so the text is not treated as a format string; public
    // chat is sent to every client with "admin" as the sender.
    expectOk(QStringLiteral("say hello {3} everybody"), QStringLiteral("ok said to everybody"));
    for (TestClient *client : {m_alice, m_bob}) {
        PacketInfo chat;
        QVERIFY(client->waitForCode(kPublicChat, &chat));
        QCOMPARE(chat.userName(), QStringLiteral("admin"));
        QCOMPARE(chat.text(), QStringLiteral("hello {3} everybody"));
    }

    expectOk(QStringLiteral("msg bob just for you"), QStringLiteral("ok sent to bob"));
    PacketInfo privateChat;
    QVERIFY(m_bob->waitForCode(kPrivateChat, &privateChat));
    QCOMPARE(privateChat.text(), QStringLiteral("just for you"));
    // The private message reaches bob only.
    QVERIFY(m_alice->sync());
    QVERIFY(m_alice->inbox().isEmpty());
}

// A filter is a ";"-separated list with a trailing ";". It is stored in ini/s_users.ini as keys 1,
// 2, ... under Filter (public) or FilterPerson (private). Each word is masked with one "*" per
// character, and each filter acts only on its own channel: "bad secret" becomes "*** secret" when
// said to everybody and "bad ******" as a private message.
void TestAdminConsole::filtersApplyAtOnceAndAreStored()
{
    expectOk(QStringLiteral("filter public bad;worse;"), QStringLiteral("ok public filter: bad;worse;"));
    expectOk(QStringLiteral("filter private secret;"), QStringLiteral("ok private filter: secret;"));
    QCOMPARE(m_fixture->core->Settings().PublicFilter(), QStringLiteral("bad;worse;"));

    CIniFile ini(QStringLiteral("ini/s_users.ini"));
    QCOMPARE(ini.ReadString(QStringLiteral("Filter"), QStringLiteral("1")), QStringLiteral("bad"));
    QCOMPARE(ini.ReadString(QStringLiteral("Filter"), QStringLiteral("2")), QStringLiteral("worse"));
    QCOMPARE(ini.ReadString(QStringLiteral("FilterPerson"), QStringLiteral("1")), QStringLiteral("secret"));

    expectOk(QStringLiteral("say bad secret"), QStringLiteral("ok said to everybody"));
    PacketInfo chat;
    QVERIFY(m_alice->waitForCode(kPublicChat, &chat));
    QCOMPARE(chat.text(), QStringLiteral("*** secret"));
    expectOk(QStringLiteral("msg alice bad secret"), QStringLiteral("ok sent to alice"));
    QVERIFY(m_alice->waitForCode(kPrivateChat, &chat));
    QCOMPARE(chat.text(), QStringLiteral("bad ******"));
}

// Muting sets the account type to 2 and sends bob kMuteChanged carrying "2"; unmuting sets 1 and
// sends "1".
void TestAdminConsole::muteAndUnmute()
{
    expectOk(QStringLiteral("mute bob"), QStringLiteral("ok bob is muted"));
    PacketInfo notice;
    QVERIFY(m_bob->waitForCode(kMuteChanged, &notice));
    QCOMPARE(notice.text(), QStringLiteral("2"));
    QCOMPARE(m_fixture->column(QStringLiteral("bob"), QStringLiteral("type")), QStringLiteral("2"));

    // Asking again changes nothing and sends nothing.
    expectOk(QStringLiteral("mute bob"), QStringLiteral("ok bob was already muted"));
    QVERIFY(m_bob->sync());
    QVERIFY(m_bob->inbox().isEmpty());

    expectOk(QStringLiteral("unmute bob"), QStringLiteral("ok bob is speaking"));
    QVERIFY(m_bob->waitForCode(kMuteChanged, &notice));
    QCOMPARE(notice.text(), QStringLiteral("1"));
    QCOMPARE(m_fixture->column(QStringLiteral("bob"), QStringLiteral("type")), QStringLiteral("1"));
}

// bob gets kKicked before the connection closes and alice is told he left; the who count drops to
// one.
void TestAdminConsole::kickEndsTheConnection()
{
    expectOk(QStringLiteral("kick bob"), QStringLiteral("ok bob kicked"));
    QVERIFY(m_bob->waitForCode(kKicked));
    QVERIFY(m_bob->waitForDisconnected());
    PacketInfo left;
    QVERIFY(m_alice->waitForCode(kUserLeft, &left));
    // The last line of who's answer is always the count, "ok N online".
    QCOMPARE(run(QStringLiteral("who")).last(), QStringLiteral("ok 1 online"));
    // The account stays.
    QCOMPARE(m_fixture->column(QStringLiteral("bob"), QStringLiteral("username")), QStringLiteral("bob"));
}

// An online user is told with kAccountDeleted and disconnected. An offline account can be deleted
// too; a second delete of the same name is refused because the row is gone, and the fixture reads
// a missing row as "(null)".
void TestAdminConsole::deleteUserTellsTheUserAndRemovesTheAccount()
{
    expectOk(QStringLiteral("delete-user bob"), QStringLiteral("ok account bob deleted"));
    QVERIFY(m_bob->waitForCode(kAccountDeleted));
    QVERIFY(m_bob->waitForDisconnected());
    QCOMPARE(m_fixture->column(QStringLiteral("bob"), QStringLiteral("username")), QStringLiteral("(null)"));

    expectOk(QStringLiteral("delete-user carol"), QStringLiteral("ok account carol deleted"));
    QCOMPARE(m_fixture->column(QStringLiteral("carol"), QStringLiteral("username")), QStringLiteral("(null)"));
    QCOMPARE(run(QStringLiteral("delete-user carol")), QStringList{QStringLiteral("error: there is no account carol")});
}

void TestAdminConsole::deleteNoticeBroadcastsTheNewList()
{
    // Gives carol a notice; the parameters are date, title, detail and name.
    QVERIFY(m_fixture->run(UserStatements::UpdateNoticeByName,
                           {QStringLiteral("2024-02-03"), QStringLiteral("Title"), QStringLiteral("Text"), QStringLiteral("carol")}));
    // Clearing empties carol's title but keeps her date, and the new notice list is sent to every
    // client without her.
    expectOk(QStringLiteral("delete-notice carol"), QStringLiteral("ok notice of carol deleted"));
    for (TestClient *client : {m_alice, m_bob}) {
        PacketInfo list;
        QVERIFY(client->waitForCode(kNoticeList, &list));
        QVERIFY(!list.text().contains(QLatin1String("carol")));
    }
    QCOMPARE(m_fixture->column(QStringLiteral("carol"), QStringLiteral("noticetitle")), QString());
    QCOMPARE(m_fixture->column(QStringLiteral("carol"), QStringLiteral("noticedate")), QStringLiteral("2024-02-03"));
}

// "system-notice admin TEXT" stores the text in admin's noticedetail, writes NoticeUser and
// IsAdminNotice into the [admin] ini section and sends kSystemNotice to every client. The packet's
// title field carries the detail text.
void TestAdminConsole::systemNoticeGoesToEverybody()
{
    expectOk(QStringLiteral("system-notice admin Welcome, everybody"),
             QStringLiteral("ok the system notice is the administrator's notice"));
    PacketInfo notice;
    for (TestClient *client : {m_alice, m_bob}) {
        QVERIFY(client->waitForCode(kSystemNotice, &notice));
        QCOMPARE(notice.title(), QStringLiteral("Welcome, everybody"));
    }
    QCOMPARE(m_fixture->column(QStringLiteral("admin"), QStringLiteral("noticedetail")), QStringLiteral("Welcome, everybody"));
    CIniFile ini(QStringLiteral("ini/s_users.ini"));
    QCOMPARE(ini.ReadString(QStringLiteral("admin"), QStringLiteral("NoticeUser")), QStringLiteral("admin"));
    QCOMPARE(ini.ReadInt(QStringLiteral("admin"), QStringLiteral("IsAdminNotice")), 1);

    // The detail parameter here is "Carol's news", which is what the notice packet and
    // SystemNotice then carry.
    QVERIFY(m_fixture->run(UserStatements::UpdateNoticeByName,
                           {QStringLiteral("2024-02-03"), QStringLiteral("T"), QStringLiteral("Carol's news"), QStringLiteral("carol")}));
    expectOk(QStringLiteral("system-notice user carol"), QStringLiteral("ok the system notice is the notice of carol"));
    // Switching to a user's notice broadcasts again; alice alone is checked here.
    QVERIFY(m_alice->waitForCode(kSystemNotice, &notice));
    QCOMPARE(notice.title(), QStringLiteral("Carol's news"));
    QCOMPARE(ini.ReadString(QStringLiteral("admin"), QStringLiteral("NoticeUser")), QStringLiteral("carol"));
    QCOMPARE(ini.ReadInt(QStringLiteral("admin"), QStringLiteral("IsAdminNotice")), 0);
    QCOMPARE(m_fixture->core->SystemNotice(), QStringLiteral("Carol's news"));
}

void TestAdminConsole::registrationSwitch()
{
    CIniFile ini(QStringLiteral("ini/s_users.ini"));
    // The newcomer connects while registration is still open and is reused after each switch, so
    // the server checks the setting at registration time rather than at connect.
    auto newcomer = m_fixture->connectClient();
    QVERIFY(newcomer);

    // The switch is written to IsCanRegister in the ini file and takes effect at once for that
    // client.
    expectOk(QStringLiteral("registration off"), QStringLiteral("ok registration off"));
    QCOMPARE(ini.ReadInt(QStringLiteral("admin"), QStringLiteral("IsCanRegister")), 0);
    QCOMPARE(newcomer->registerUser(QStringLiteral("dave"), QStringLiteral("dave-pw")), qint32(kRegisterClosed));

    expectOk(QStringLiteral("registration ON"), QStringLiteral("ok registration on"));
    QCOMPARE(ini.ReadInt(QStringLiteral("admin"), QStringLiteral("IsCanRegister")), 1);
    QCOMPARE(newcomer->registerUser(QStringLiteral("dave"), QStringLiteral("dave-pw")), qint32(kRegisterOk));
}

// who gives one line per online user as "NAME IP speaking|muted". A name with a space is quoted,
// and eve is added with type 2, so she shows as muted. The order is not fixed, so the count line
// is removed and the rest are sorted; a quoted name sorts before the others.
void TestAdminConsole::whoListsOnlineUsersWithQuotedNames()
{
    QVERIFY(m_fixture->addUser(QStringLiteral("eve smith"), QStringLiteral("eve-pw1"), 2));
    auto eve = m_fixture->loginClient(QStringLiteral("eve smith"), QStringLiteral("eve-pw1"));
    QVERIFY(eve);

    QStringList answer = run(QStringLiteral("who"));
    QCOMPARE(answer.last(), QStringLiteral("ok 3 online"));
    answer.removeLast();
    answer.sort();
    QCOMPARE(answer, (QStringList{QStringLiteral("\"eve smith\" 127.0.0.1 muted"),
                                  QStringLiteral("alice 127.0.0.1 speaking"),
                                  QStringLiteral("bob 127.0.0.1 speaking")}));

    // Quoted names are accepted by unmute and kick and are echoed back in quotes.
    expectOk(QStringLiteral("unmute \"eve smith\""), QStringLiteral("ok \"eve smith\" is speaking"));
    expectOk(QStringLiteral("kick \"eve smith\""), QStringLiteral("ok \"eve smith\" kicked"));
    QVERIFY(eve->waitForDisconnected());
}

// Execute answers "ok stopping" and returns before stopRequested is emitted, so the count is still
// 0; the test then waits up to 20000 ms for the signal from the event loop.
void TestAdminConsole::stopIsAnsweredBeforeItHappens()
{
    QSignalSpy stop(m_console.get(), &CAdminConsole::stopRequested);
    expectOk(QStringLiteral("STOP"), QStringLiteral("ok stopping"));
    QCOMPARE(stop.count(), 0);
    QVERIFY(stop.wait(20000));
    // The console only asks; the server itself keeps running until its owner stops it.
    QVERIFY(m_fixture->core->IsRunning());
}

QTEST_GUILESS_MAIN(TestAdminConsole)
#include "tst_admin_console.moc"
