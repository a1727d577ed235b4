// Mute, kick, account deletion, departures and stopping, as the online users see them.

#include "OnlineServerFixture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// A record the server builds fresh: all zero but the given fields.
PacketInfo Fresh(qint32 code, const QString &userName = QString(), const QString &text = QString())
{
    // Starts from a default record, so every field not set below stays at its zero value. The
    // tests compare whole byte images against this, so a reply with any other field filled in
    // fails the comparison.
    PacketInfo record;
    record.setCode(code);
    record.setUserName(userName);
    record.setText(text);
    return record;
}
}

// Each test starts from a new server with alice and bob logged in. Counts, inboxes and rows start
// from that state.
class TestServerModeration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void muteAndUnmute();
    void muteNeedsAnOnlineUser();
    void kickSendsTwentyThenEndsTheConnection();
    void deleteUsersTellsConnectedOnesThenEndsThem();
    void departureIsAnnouncedToTheOthers();
    void connectionThatNeverLoggedInLeavesNoTrace();
    void stopClosesEverybodyWithoutAnnouncements();

private:
    std::unique_ptr<OnlineServerFixture> m_fixture;
    TestClient *m_alice = nullptr;
    TestClient *m_bob = nullptr;
};

void TestServerModeration::init()
{
    // A new fixture per test keeps database rows and connections from one test out of the next. If
    // the online start fails, the test fails before its body runs.
    m_fixture = std::make_unique<OnlineServerFixture>();
    QVERIFY(m_fixture->startOnline());
    m_alice = m_fixture->alice.get();
    m_bob = m_fixture->bob.get();
}

void TestServerModeration::cleanup()
{
    // Resetting the fixture closes its clients and core before the next init builds new ones.
    m_fixture.reset();
}

void TestServerModeration::muteAndUnmute()
{
    // The spy is made before the first change, so it counts both the mute and the unmute. That
    // gives the count of 2 checked below.
    QSignalSpy changed(m_fixture->core.get(), &CServerCore::userMuteChanged);
    QVERIFY(m_fixture->core->SetUserMuted(QStringLiteral("bob"), true));
    PacketInfo notice;
    QVERIFY(m_bob->nextRecord(&notice));
    // The notice has an empty name and carries the new user type as text. Muting gives type 2.
    QCOMPARE(notice.bytes(), Fresh(kMuteChanged, QString(), QStringLiteral("2")).bytes());
    // The stored type column follows the notice: 2 while muted, 1 once unmuted.
    QCOMPARE(m_fixture->column(QStringLiteral("bob"), QStringLiteral("type")), QStringLiteral("2"));
    // The test takes the last online entry to be bob's.
    QVERIFY(m_fixture->core->OnlineUsers().last().muted);

    // Toggling flips the current state, so after the mute above it unmutes.
    QVERIFY(m_fixture->core->ToggleUserMuted(QStringLiteral("bob")));
    QVERIFY(m_bob->nextRecord(&notice));
    QCOMPARE(notice.bytes(), Fresh(kMuteChanged, QString(), QStringLiteral("1")).bytes());
    QCOMPARE(m_fixture->column(QStringLiteral("bob"), QStringLiteral("type")), QStringLiteral("1"));
    QVERIFY(!m_fixture->core->OnlineUsers().last().muted);

    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed[0][0].toString(), QStringLiteral("bob"));
    QCOMPARE(changed[0][1].toBool(), true);
    QCOMPARE(changed[1][1].toBool(), false);
    // After sync, an empty inbox shows alice got nothing about bob's mute.
    QVERIFY(m_alice->sync());
    QVERIFY(m_alice->inbox().isEmpty());

    // The muted state lasts across logins.
    QVERIFY(m_fixture->core->SetUserMuted(QStringLiteral("bob"), true));
    // Waiting until the core drops bob makes the next login a fresh one, which reads the stored
    // type.
    m_bob->close();
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->core->IsOnline(QStringLiteral("bob")), 20000);
    auto again = m_fixture->connectClient();
    PacketInfo accepted;
    QVERIFY(again->login(QStringLiteral("bob"), QStringLiteral("bob-pw1"), &accepted));
    // The login reply carries the user type in its password field. Here 2 shows the mute was kept
    // in the database, not only on the old connection.
    QCOMPARE(accepted.password(), QStringLiteral("2"));
}

void TestServerModeration::muteNeedsAnOnlineUser()
{
    QVERIFY(m_fixture->addUser(QStringLiteral("carol"), QStringLiteral("carol-pw")));
    // carol has an account but is not connected, so muting her fails and her type stays 1.
    QVERIFY(!m_fixture->core->SetUserMuted(QStringLiteral("carol"), true));
    // Names match by exact case, so Bob is not the online bob.
    QVERIFY(!m_fixture->core->SetUserMuted(QStringLiteral("Bob"), true));
    QCOMPARE(m_fixture->column(QStringLiteral("carol"), QStringLiteral("type")), QStringLiteral("1"));
}

void TestServerModeration::kickSendsTwentyThenEndsTheConnection()
{
    QSignalSpy left(m_fixture->core.get(), &CServerCore::userLeft);
    QSignalSpy lines(m_fixture->core.get(), &CServerCore::systemLine);
    // KickUser has already dropped bob from the online set when it returns, as the next check
    // shows.
    QVERIFY(m_fixture->core->KickUser(QStringLiteral("bob")));
    QVERIFY(!m_fixture->core->IsOnline(QStringLiteral("bob")));
    QVERIFY(m_bob->waitForDisconnected());
    // Bob receives exactly one record, the kick notice, before his socket closes.
    QCOMPARE(m_bob->inboxCodes(), QList<qint32>{kKicked});
    QCOMPARE(m_bob->inbox().first().bytes(), Fresh(kKicked).bytes());
    PacketInfo gone;
    QVERIFY(m_alice->nextRecord(&gone));
    QCOMPARE(gone.bytes(), Fresh(kUserLeft, QStringLiteral("bob")).bytes());
    QCOMPARE(left.count(), 1);
    QCOMPARE(left[0][0].toString(), QStringLiteral("bob"));
    // The system line is the same departure line a normal leave produces.
    QCOMPARE(lines.last()[0].toString(), QStringLiteral("系统公告：用户「bob」退出聊天室！"));
    // A second kick finds nobody online and returns false.
    QVERIFY(!m_fixture->core->KickUser(QStringLiteral("bob")));
    // Nothing keeps the user from coming back.
    QVERIFY(m_fixture->loginClient(QStringLiteral("bob"), QStringLiteral("bob-pw1")));
}

void TestServerModeration::deleteUsersTellsConnectedOnesThenEndsThem()
{
    QVERIFY(m_fixture->addUser(QStringLiteral("carol"), QStringLiteral("carol-pw")));
    // This account differs from the online alice only in letter case, so the test can show that
    // deletion matches names exactly.
    QVERIFY(m_fixture->addUser(QStringLiteral("Alice"), QStringLiteral("alice-pw")));
    QSignalSpy left(m_fixture->core.get(), &CServerCore::userLeft);
    // The list mixes an offline account, an online one, a case variant and the administrator.
    QVERIFY(m_fixture->core->DeleteUsers({QStringLiteral("carol"), QStringLiteral("bob"),
                                          QStringLiteral("Alice"), ServerFixture::adminName()}));
    QVERIFY(m_bob->waitForDisconnected());
    // Of the deleted accounts only bob is connected, so only he gets the deletion notice before
    // being disconnected.
    QCOMPARE(m_bob->inboxCodes(), QList<qint32>{kAccountDeleted});
    QCOMPARE(m_bob->inbox().first().bytes(), Fresh(kAccountDeleted).bytes());
    // alice differs from the deleted Alice by case only: untouched, told about bob alone.
    PacketInfo gone;
    QVERIFY(m_alice->nextRecord(&gone));
    QCOMPARE(gone.bytes(), Fresh(kUserLeft, QStringLiteral("bob")).bytes());
    QVERIFY(m_alice->sync());
    QVERIFY(m_alice->inbox().isEmpty());
    // Only bob raises userLeft. The offline carol and Alice raise none.
    QCOMPARE(left.count(), 1);
    // The fixture reads a column of a missing row as the text (null).
    for (const char *name : {"carol", "bob", "Alice"})
        QCOMPARE(m_fixture->column(QString::fromUtf8(name), QStringLiteral("username")), QStringLiteral("(null)"));
    QCOMPARE(m_fixture->column(QStringLiteral("alice"), QStringLiteral("username")), QStringLiteral("alice"));
    // The administrator's row is still there with type 0, though its name was in the list.
    QCOMPARE(m_fixture->column(ServerFixture::adminName(), QStringLiteral("type")), QStringLiteral("0"));
    // A deleted account can be registered again at once.
    auto client = m_fixture->connectClient();
    // bob can register again at once, so his name is free once more.
    QCOMPARE(client->registerUser(QStringLiteral("bob"), QStringLiteral("bob-pw2")), qint32(kRegisterOk));
}

void TestServerModeration::departureIsAnnouncedToTheOthers()
{
    QSignalSpy left(m_fixture->core.get(), &CServerCore::userLeft);
    m_bob->close();
    PacketInfo gone;
    QVERIFY(m_alice->nextRecord(&gone));
    QCOMPARE(gone.bytes(), Fresh(kUserLeft, QStringLiteral("bob")).bytes());
    QCOMPARE(left.count(), 1);
    // Each name in the online list is followed by a comma, so with alice alone left the list reads
    // alice,.
    QCOMPARE(m_fixture->core->BuildOnlineList(), QStringLiteral("alice,"));
}

void TestServerModeration::connectionThatNeverLoggedInLeavesNoTrace()
{
    QSignalSpy lines(m_fixture->core.get(), &CServerCore::systemLine);
    QSignalSpy left(m_fixture->core.get(), &CServerCore::userLeft);
    auto stranger = m_fixture->connectClient();
    // Waiting for 3 connections (alice, bob and the stranger) makes sure the core has accepted the
    // socket before it is closed.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->core->ConnectionCount(), 3, 20000);
    stranger->sendRaw(QByteArray(100, 'x'));   // half a record, then gone
    stranger->close();
    // Falling back to 2 shows the partly read record went away with its connection.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->core->ConnectionCount(), 2, 20000);
    QVERIFY(m_alice->sync());
    QVERIFY(m_alice->inbox().isEmpty());
    // A connection that never logged in produces no system line and no userLeft.
    QCOMPARE(lines.count(), 0);
    QCOMPARE(left.count(), 0);
}

void TestServerModeration::stopClosesEverybodyWithoutAnnouncements()
{
    QSignalSpy running(m_fixture->core.get(), &CServerCore::runningChanged);
    QSignalSpy lines(m_fixture->core.get(), &CServerCore::systemLine);
    // Stopping disconnects both clients without sending them anything, so both inboxes stay empty.
    m_fixture->core->StopServer();
    QVERIFY(m_alice->waitForDisconnected());
    QVERIFY(m_bob->waitForDisconnected());
    QVERIFY(m_alice->inbox().isEmpty());
    QVERIFY(m_bob->inbox().isEmpty());
    QCOMPARE(m_fixture->core->ConnectionCount(), 0);
    QVERIFY(!m_fixture->core->IsRunning());
    QCOMPARE(running.count(), 1);
    QCOMPARE(running[0][0].toBool(), false);
    // There is exactly one system line, the shutdown message, and no departure line for each user.
    QCOMPARE(lines.count(), 1);
    QCOMPARE(lines[0][0].toString(), QStringLiteral("系统消息：服务器已经关闭！"));
    // And it can start again.
    QCOMPARE(m_fixture->core->StartServer(QHostAddress::LocalHost, ServerFixture::freePort()),
             StartResult::Started);
}

QTEST_GUILESS_MAIN(TestServerModeration)
#include "tst_servermoderation.moc"
