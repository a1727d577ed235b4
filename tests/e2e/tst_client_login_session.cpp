// Kestwick's session core after a real login, against the real server core over loopback.

#include "CKestwickSession.h"
#include "CLoginExchange.h"
#include "CLoginState.h"
#include "ServerFixture.h"

#include <QSignalSpy>
#include <QTest>

// init gives every test a fresh server with alice, bob and bobby and a fresh login state. cleanup
// drops the session, then the state it was built on, then the server.
class TestClientLoginSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loginRecordsReachTheSession();
    void arrivalsChatAndDeparture();
    void muteAndUnmuteByTheAdministrator();
    void connectionEnds_data();
    void connectionEnds();

private:
    bool LogIn(const QString &name, const QString &password);

    std::unique_ptr<ServerFixture> m_server;
    std::unique_ptr<CLoginState> m_state;
    std::unique_ptr<CKestwickSession> m_session;
};

namespace {
constexpr int kWaitMs = 20000;
}

void TestClientLoginSession::init()
{
    m_server = std::make_unique<ServerFixture>();
    QVERIFY(m_server->start());
    QVERIFY(m_server->addUser(QStringLiteral("alice"), QStringLiteral("alice-pw")));
    QVERIFY(m_server->addUser(QStringLiteral("bob"), QStringLiteral("bob-pw")));
    QVERIFY(m_server->addUser(QStringLiteral("bobby"), QStringLiteral("bobby-pw")));
    m_state = std::make_unique<CLoginState>();
}

void TestClientLoginSession::cleanup()
{
    m_session.reset();
    m_state.reset();
    m_server.reset();
}

bool TestClientLoginSession::LogIn(const QString &name, const QString &password)
{
    // The exchange is local, and only the state it filled is kept; a session is built on that
    // state only for an Accepted outcome.
    CLoginExchange exchange(*m_state);
    QSignalSpy finished(&exchange, &CLoginExchange::finished);
    if (!exchange.Start(0x7F000001, m_server->port(), name, password) || !finished.wait(kWaitMs)
        || finished.first().at(0).value<CLoginExchange::Outcome>()
            != CLoginExchange::Outcome::Accepted)
        return false;
    m_session = std::make_unique<CKestwickSession>(*m_state);
    return true;
}

void TestClientLoginSession::loginRecordsReachTheSession()
{
    // Gives alice a notice before she logs in, with date, title, content and owner in that order.
    QVERIFY(m_server->run(UserStatements::UpdateNoticeByName,
                          {QStringLiteral("2011-01-15"), QStringLiteral("Hi, all"),
                           QStringLiteral("my words"), QStringLiteral("alice")}));
    QVERIFY(LogIn(QStringLiteral("alice"), QStringLiteral("alice-pw")));
    // The spy is created before Start, so nothing that Start triggers is missed.
    QSignalSpy systemNotice(m_session.get(), &CKestwickSession::systemNoticeChanged);
    m_session->Start();
    // The notice list (25) and the system notice (23) follow the login reply.
    QVERIFY(systemNotice.wait(kWaitMs));
    // One notice row, alice's own, and the state holds her title and content.
    QCOMPARE(m_session->Notices()->rowCount(), 1);
    QCOMPARE(m_session->Notices()->EntryAt(0).title, QStringLiteral("Hi, all"));
    QCOMPARE(m_state->m_strNoticeTitle, QStringLiteral("Hi, all"));
    QCOMPARE(m_state->m_strNoticeContent, QStringLiteral("my words"));
    // At this point alice is the only user online.
    QCOMPARE(m_session->OnlineUsers()->Names(), QStringList{QStringLiteral("alice")});
}

void TestClientLoginSession::arrivalsChatAndDeparture()
{
    QVERIFY(LogIn(QStringLiteral("alice"), QStringLiteral("alice-pw")));
    QSignalSpy lines(m_session.get(), &CKestwickSession::stampedLine);
    QSignalSpy chats(m_session.get(), &CKestwickSession::chatMessage);
    m_session->Start();

    // Two more accounts log in from test clients while alice's session runs.
    auto bob = m_server->loginClient(QStringLiteral("bob"), QStringLiteral("bob-pw"));
    auto bobby = m_server->loginClient(QStringLiteral("bobby"), QStringLiteral("bobby-pw"));
    QVERIFY(bob && bobby);
    // Names are kept in login order.
    QTRY_COMPARE_WITH_TIMEOUT(m_session->OnlineUsers()->Names(),
                              (QStringList{"alice", "bob", "bobby"}), kWaitMs);
    // The last stamped line is the latest arrival.
    QCOMPARE(lines.last().at(0).toString(), QStringLiteral("系统公告：用户「bobby」进入聊天室"));

    // Public chat both ways: ours comes back green, bob's is blue.
    CChatTargetList *targets = m_session->ChatTargets();
    // Sent is the immediate result; the echoed message is awaited through the chats spy.
    QCOMPARE(m_session->SendChatMessage(QStringLiteral("hello"), ChatFont()),
             CKestwickSession::SendResult::Sent);
    QTRY_COMPARE_WITH_TIMEOUT(chats.size(), 1, kWaitMs);
    bob->send(TestClient::publicChatRecord(QStringLiteral("bob"), QStringLiteral("hi alice")));
    QTRY_COMPARE_WITH_TIMEOUT(chats.size(), 2, kWaitMs);
    // Each chatMessage carries the header text first and its colour second.
    QCOMPARE(chats.at(0).at(0).toString(), QStringLiteral("你对所有人说"));
    QCOMPARE(chats.at(0).at(1).value<quint32>(), CKestwickSession::kOwnColor);
    QCOMPARE(chats.at(1).at(0).toString(), QStringLiteral("「bob」对所有人说"));
    QCOMPARE(chats.at(1).at(1).value<quint32>(), CKestwickSession::kOnlineColor);

    // A private message to bob comes back to us with the comma mark.
    targets->SelectOrAppend(QStringLiteral("bobby"));
    // bob is selected last, so the private message goes to him while bobby stays in the list.
    targets->SelectOrAppend(QStringLiteral("bob"));
    QCOMPARE(m_session->SendChatMessage(QStringLiteral("psst"), ChatFont()),
             CKestwickSession::SendResult::Sent);
    PacketInfo received;
    // bob receives a private chat record that names alice as its sender.
    QVERIFY(bob->waitForCode(kPrivateChat, &received));
    QCOMPARE(received.userName(), QStringLiteral("alice"));
    QTRY_COMPARE_WITH_TIMEOUT(chats.size(), 3, kWaitMs);
    QCOMPARE(chats.at(2).at(0).toString(), QStringLiteral("你悄悄的对「bob」说"));

    // bob leaves: bobby stays in both lists, "所有人" is selected again.
    bob->close();
    // Closing bob's test client makes the server announce his departure.
    QTRY_COMPARE_WITH_TIMEOUT(m_session->OnlineUsers()->Names(), (QStringList{"alice", "bobby"}),
                              kWaitMs);
    // bob's entry leaves the targets, bobby stays, and the selection returns to entry 0.
    QCOMPARE(targets->Entries(), (QStringList{QStringLiteral("所有人"), "bobby"}));
    QCOMPARE(targets->CurrentIndex(), 0);
    QCOMPARE(lines.last().at(0).toString(), QStringLiteral("系统公告：用户「bob」退出聊天室"));
}

void TestClientLoginSession::muteAndUnmuteByTheAdministrator()
{
    QVERIFY(LogIn(QStringLiteral("alice"), QStringLiteral("alice-pw")));
    QSignalSpy muteChanged(m_session.get(), &CKestwickSession::muteChanged);
    m_session->Start();
    // Waits until the server lists alice as online, so that SetUserMuted finds her.
    QTRY_VERIFY_WITH_TIMEOUT(m_server->core->IsOnline(QStringLiteral("alice")), kWaitMs);

    QVERIFY(m_server->core->SetUserMuted(QStringLiteral("alice"), true));
    QVERIFY(muteChanged.wait(kWaitMs));
    QCOMPARE(m_state->m_nMuted, 1);
    // While alice is muted, the session refuses to send and returns Muted.
    QCOMPARE(m_session->SendChatMessage(QStringLiteral("x"), ChatFont()),
             CKestwickSession::SendResult::Muted);
    QVERIFY(m_server->core->SetUserMuted(QStringLiteral("alice"), false));
    QVERIFY(muteChanged.wait(kWaitMs));
    QCOMPARE(m_state->m_nMuted, 0);
    // After the unmute, row 0 shows the normal icon again.
    QCOMPARE(m_session->OnlineUsers()->IconAt(0), COnlineUserModel::kNormalIcon);
}

void TestClientLoginSession::connectionEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");

    // how picks the server action, and text is the expected message.
    QTest::newRow("kicked") << "kick" << "很抱歉，您被管理员踢下线了！\n\n确定后退出程序。";
    QTest::newRow("account deleted") << "delete" << "很抱歉，您的账号被管理员删除了！\n\n确定后退出程序。";
    QTest::newRow("server stopped") << "stop" << "服务器已关闭，您必须重新登录！";
}

void TestClientLoginSession::connectionEnds()
{
    QFETCH(QString, how);
    QFETCH(QString, text);

    QVERIFY(LogIn(QStringLiteral("alice"), QStringLiteral("alice-pw")));
    QSignalSpy ended(m_session.get(), &CKestwickSession::connectionEnded);
    m_session->Start();
    QTRY_VERIFY_WITH_TIMEOUT(m_server->core->IsOnline(QStringLiteral("alice")), kWaitMs);
    // kick and delete act on alice alone, while stop shuts down the whole server.
    if (how == QLatin1String("kick"))
        QVERIFY(m_server->core->KickUser(QStringLiteral("alice")));
    else if (how == QLatin1String("delete"))
        QVERIFY(m_server->core->DeleteUsers({QStringLiteral("alice")}));
    else
        m_server->core->StopServer();
    QVERIFY(ended.wait(kWaitMs));
    // Exactly one connectionEnded signal, with the message as its second argument.
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().at(1).toString(), text);
    // The session clears the socket in the state.
    QCOMPARE(m_state->m_sock, nullptr);
    // The server side drops alice too.
    QTRY_VERIFY_WITH_TIMEOUT(!m_server->core->IsOnline(QStringLiteral("alice")), kWaitMs);
}

QTEST_MAIN(TestClientLoginSession)
#include "tst_client_login_session.moc"
