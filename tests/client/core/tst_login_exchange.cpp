/*
 * Runs CLoginExchange against FakeServer over loopback sockets. Each test starts an attempt, plays
 * the server's side by sending records or nothing, and then checks the finished outcome, what
 * CLoginState holds afterwards and whether the connection is kept. Other cases cover the form of
 * the request on the wire, bytes after the reply being left unread, failures to connect or
 * receive, deleting an attempt while it runs, and the tip for each outcome.
 */
#include "CLoginExchange.h"
#include "CLoginState.h"
#include "FakeServer.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

using Outcome = CLoginExchange::Outcome;

class TestLoginExchange : public QObject
{
    Q_OBJECT

private slots:
    void sendsNameAndScrambledPassword_data();
    void sendsNameAndScrambledPassword();
    void acceptedFillsStateAndKeepsConnection_data();
    void acceptedFillsStateAndKeepsConnection();
    void refusalsCloseTheConnection_data();
    void refusalsCloseTheConnection();
    void recordsAfterTheReplyStayUnread();
    void connectionFailures_data();
    void connectionFailures();
    void serverClosesBeforeReplying();
    void serverNeverReplies();
    void deletingARunningAttemptIsQuiet();
    void tipsForOutcomes_data();
    void tipsForOutcomes();
};

namespace {
// If finished was emitted before wait() was called, wait() times out but the spy already holds the
// signal, so an empty spy is the real sign of no outcome. OtherReply then stands in for it, so the
// test fails on the compare instead of calling takeFirst on an empty list.
Outcome WaitForOutcome(QSignalSpy &spy)
{
    if (!spy.wait(FakeServer::kWaitMs) && spy.isEmpty())
        return Outcome::OtherReply;
    // The first argument of finished is the Outcome. takeFirst removes the entry, so a later wait
    // starts from an empty spy.
    return spy.takeFirst().at(0).value<Outcome>();
}

// Alice logging in with "secret" against the fake server, up to the server holding the request.
struct LoginAttempt {
    FakeServer server;
    CLoginState state;
    // Declared after state so the reference it takes is to a state that is already built; members
    // are destroyed in reverse order, so the exchange goes first.
    CLoginExchange exchange{state};
    QSignalSpy finished{&exchange, &CLoginExchange::finished};

    // Short-circuits: the attempt counts as started only once the server is listening, Start
    // accepted the request and the login record has arrived.
    bool Start()
    {
        return server.Listen()
            && exchange.Start(FakeServer::Address(), server.Port(), QStringLiteral("alice"),
                              QStringLiteral("secret"))
            && server.WaitForRecords(1);
    }
};

// In the reply, the password field carries the mute digit, the title carries the notice and the
// text carries the online list.
PacketInfo LoginReply(qint32 code, const QString &muteDigit, const QString &notice,
                      const QString &onlineList)
{
    PacketInfo reply;
    reply.setCode(code);
    reply.setUserName(QStringLiteral("alice"));
    reply.setPassword(muteDigit);
    reply.setTitle(notice);
    reply.setText(onlineList);
    return reply;
}
} // namespace

void TestLoginExchange::sendsNameAndScrambledPassword_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("onTheWire");

    // The expected wire form is the scrambled password. The rows show that order changes, letters
    // change case, digits keep their value, and blanks around the password are removed first, so "
    // abcd\t" goes out like "abcd".
    QTest::newRow("even length") << "alice" << "abcd" << "DBCA";
    QTest::newRow("odd length") << "alice" << "abcde" << "ECDBA";
    QTest::newRow("digits and letters") << "alice" << "a1B2" << "21bA";
    QTest::newRow("blanks around the password") << "alice" << "  abcd\t" << "DBCA";
    // The name is sent as typed, even when it is only blanks.
    QTest::newRow("name of blanks, as typed") << "   " << "a" << "A";
    QTest::newRow("Chinese name") << "张三" << "密码ab" << "B码A密";
}

void TestLoginExchange::sendsNameAndScrambledPassword()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, onTheWire);

    FakeServer server;
    QVERIFY(server.Listen());
    CLoginState state;
    CLoginExchange exchange(state);
    QVERIFY(exchange.Start(FakeServer::Address(), server.Port(), name, password));
    QVERIFY(exchange.IsRunning());
    // A second Start while an attempt is running is refused.
    QVERIFY(!exchange.Start(FakeServer::Address(), server.Port(), name, password));
    QVERIFY(server.WaitForRecords(1));

    const PacketInfo &request = server.Received().first();
    QCOMPARE(request.code(), qint32(kLogin));
    QCOMPARE(request.userName(), name);
    QCOMPARE(request.password(), onTheWire);
    // The request is exactly one fixed-size record. Comparing its bytes with a record that sets
    // only code, name and password shows every other field is left at its default.
    QCOMPARE(request.bytes().size(), PacketInfo::kSize);
    // Nothing but the two fields is set.
    PacketInfo expected;
    expected.setCode(kLogin);
    expected.setUserName(name);
    expected.setPassword(onTheWire);
    QCOMPARE(request.bytes(), expected.bytes());
}

void TestLoginExchange::acceptedFillsStateAndKeepsConnection_data()
{
    QTest::addColumn<QString>("muteDigit");
    QTest::addColumn<int>("muted");

    // In these rows digit "1" means not muted and any other digit d gives d − 1: "2" gives 1 and
    // "5" gives 4.
    QTest::newRow("may speak") << "1" << 0;
    QTest::newRow("muted") << "2" << 1;
    QTest::newRow("other digit is muted too") << "5" << 4;
}

void TestLoginExchange::acceptedFillsStateAndKeepsConnection()
{
    QFETCH(QString, muteDigit);
    QFETCH(int, muted);

    LoginAttempt attempt;
    QVERIFY(attempt.Start());
    attempt.server.Send(LoginReply(kLoginAccepted, muteDigit, QStringLiteral("my notice"),
                                   QStringLiteral("bob,alice,")));

    // The notice sent in the title lands in m_strNoticeContent, while m_strNoticeTitle stays
    // empty.
    QCOMPARE(WaitForOutcome(attempt.finished), Outcome::Accepted);
    QCOMPARE(attempt.state.m_strUserName, QStringLiteral("alice"));
    QCOMPARE(attempt.state.m_strNoticeContent, QStringLiteral("my notice"));
    QCOMPARE(attempt.state.m_strNoticeTitle, QString());
    QCOMPARE(attempt.state.m_strUserList, QStringLiteral("bob,alice,"));
    QCOMPARE(attempt.state.m_nMuted, muted);
    // An accepted login keeps the socket open in the state, and the attempt is no longer running.
    QVERIFY(attempt.state.IsConnected());
    QVERIFY(!attempt.exchange.IsRunning());

    // The connection the state holds is the one the server knows.
    attempt.state.m_sock->write(FakeServer::Record(kNoticeContent, QStringLiteral("bob")).bytes());
    // Two records: the login request and the one just written on the kept socket.
    QVERIFY(attempt.server.WaitForRecords(2));
    QCOMPARE(attempt.server.Received().at(1).code(), qint32(kNoticeContent));
}

void TestLoginExchange::refusalsCloseTheConnection_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<Outcome>("outcome");

    // Codes 2 to 4 map to the three refusals. Any other code, here registration's success code,
    // gives OtherReply and also ends the attempt.
    QTest::newRow("2 already online") << int(kLoginAlreadyOnline) << Outcome::AlreadyOnline;
    QTest::newRow("3 no such user") << int(kLoginNoSuchUser) << Outcome::NoSuchUser;
    QTest::newRow("4 wrong password") << int(kLoginWrongPassword) << Outcome::WrongPassword;
    QTest::newRow("6 another code") << int(kRegisterOk) << Outcome::OtherReply;
}

void TestLoginExchange::refusalsCloseTheConnection()
{
    QFETCH(int, code);
    QFETCH(Outcome, outcome);

    LoginAttempt attempt;
    QVERIFY(attempt.Start());
    attempt.server.Send(LoginReply(code, QString(), QString(), QStringLiteral("alice,")));

    QCOMPARE(WaitForOutcome(attempt.finished), outcome);
    // A refusal closes the socket, leaves m_sock null and fills no user name.
    QVERIFY(attempt.server.WaitForClientGone());
    QCOMPARE(attempt.state.m_sock, nullptr);
    QCOMPARE(attempt.state.m_strUserName, QString());
    QVERIFY(!attempt.exchange.IsRunning());

    // The next attempt starts clean.
    attempt.server.CloseClient();
    QVERIFY(attempt.exchange.Start(FakeServer::Address(), attempt.server.Port(),
                                   QStringLiteral("alice"), QStringLiteral("secret")));
    // CloseClient cleared the server's reader and its received list, so one record here is the new
    // attempt's request.
    QVERIFY(attempt.server.WaitForRecords(1));
}

void TestLoginExchange::recordsAfterTheReplyStayUnread()
{
    LoginAttempt attempt;
    QVERIFY(attempt.Start());
    // The login's three records in one write, as a fast server sends them.
    PacketInfo notices = FakeServer::Record(kNoticeList, QString(), QStringLiteral("x,y,z/#"));
    // The reply and the notice list arrive in one write. The exchange must take only the reply
    // record and leave the notice list in the socket for whoever reads next.
    attempt.server.SendRaw(LoginReply(kLoginAccepted, QStringLiteral("1"), QString(),
                                      QStringLiteral("alice,")).bytes()
                           + notices.bytes());

    QCOMPARE(WaitForOutcome(attempt.finished), Outcome::Accepted);
    QTcpSocket *sock = attempt.state.m_sock;
    // Waits until a full record is buffered, then checks it is the notice list byte for byte.
    QVERIFY(QTest::qWaitFor([&]() { return sock->bytesAvailable() >= PacketInfo::kSize; },
                            FakeServer::kWaitMs));
    QCOMPARE(sock->read(PacketInfo::kSize), notices.bytes());
}

void TestLoginExchange::connectionFailures_data()
{
    QTest::addColumn<bool>("silent");
    // With nobody listening the connection is refused; with a silent port nothing answers, so only
    // the connect timeout ends the attempt.
    QTest::newRow("nobody listening") << false;
    QTest::newRow("address does not answer") << true;
}

void TestLoginExchange::connectionFailures()
{
    QFETCH(bool, silent);

    UnreachablePort unreachable;
    QVERIFY(unreachable.Open(silent));
    const quint16 port = unreachable.Port();
    CLoginState state;
    CLoginExchange exchange(state);
    // A 300 ms connect timeout makes the silent case end well inside the test's wait.
    exchange.SetConnectTimeout(300);
    QSignalSpy finished(&exchange, &CLoginExchange::finished);
    QVERIFY(exchange.Start(FakeServer::Address(), port, QStringLiteral("alice"),
                           QStringLiteral("secret")));
    QCOMPARE(WaitForOutcome(finished), Outcome::ConnectFailed);
    QCOMPARE(state.m_sock, nullptr);
    QVERIFY(!exchange.IsRunning());
}

void TestLoginExchange::serverClosesBeforeReplying()
{
    LoginAttempt attempt;
    QVERIFY(attempt.Start());
    // Half a reply, then the server goes.
    attempt.server.SendRaw(FakeServer::Record(kLoginAccepted).bytes().left(100));
    // The server closes after the first 100 bytes of a record, so the exchange never gets a whole
    // reply; it reports ReceiveFailed and drops its socket.
    attempt.server.CloseClient();
    QCOMPARE(WaitForOutcome(attempt.finished), Outcome::ReceiveFailed);
    QCOMPARE(attempt.state.m_sock, nullptr);
}

void TestLoginExchange::serverNeverReplies()
{
    FakeServer server;
    QVERIFY(server.Listen());
    // Uses CRecordExchange directly with a 300 ms reply timeout. The request arrives, no reply
    // follows, failed reports ReceiveFailed, and the exchange closes the connection.
    CRecordExchange exchange;
    exchange.SetReplyTimeout(300);
    QSignalSpy failed(&exchange, &CRecordExchange::failed);
    QVERIFY(exchange.Start(QHostAddress::LocalHost, server.Port(),
                           CLoginExchange::BuildRequest(QStringLiteral("a"), QStringLiteral("b"))));
    QVERIFY(server.WaitForRecords(1));
    QVERIFY(failed.wait(FakeServer::kWaitMs));
    QCOMPARE(failed.first().at(0).value<CRecordExchange::Failure>(),
             CRecordExchange::Failure::ReceiveFailed);
    QVERIFY(server.WaitForClientGone());
}

void TestLoginExchange::deletingARunningAttemptIsQuiet()
{
    FakeServer server;
    QVERIFY(server.Listen());
    CLoginState state;
    auto *exchange = new CLoginExchange(state);
    QSignalSpy finished(exchange, &CLoginExchange::finished);
    QVERIFY(exchange->Start(FakeServer::Address(), server.Port(), QStringLiteral("alice"),
                            QStringLiteral("secret")));
    QVERIFY(server.WaitForRecords(1));
    // Deleting the exchange mid-attempt closes the connection but emits no finished and leaves the
    // state's socket null.
    delete exchange;
    QVERIFY(server.WaitForClientGone());
    QCOMPARE(finished.size(), 0);
    QCOMPARE(state.m_sock, nullptr);
}

void TestLoginExchange::tipsForOutcomes_data()
{
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // Name refusals point at the name field and a wrong password at the password field. A connect
    // failure points at the connection anchor, send and receive failures at a message box, and
    // OtherReply gives no tip at all.
    QTest::newRow("2") << Outcome::AlreadyOnline << int(FormTip::Target::NameField) << "用户名"
                       << "用户已登录，不能重复登录！";
    QTest::newRow("3") << Outcome::NoSuchUser << int(FormTip::Target::NameField) << "用户名"
                       << "用户不存在，请重新输入！";
    QTest::newRow("4") << Outcome::WrongPassword << int(FormTip::Target::PasswordField) << "密码"
                       << "用户密码错误，请重新输入！";
    QTest::newRow("connect") << Outcome::ConnectFailed << int(FormTip::Target::ConnectionAnchor)
                             << "错误提示" << "连接服务器失败，请检查“网络设置”IP地址和端口！";
    QTest::newRow("send") << Outcome::SendFailed << int(FormTip::Target::MessageBox) << "错误提示"
                          << "给服务器发送数据失败，服务器已关闭！";
    QTest::newRow("receive") << Outcome::ReceiveFailed << int(FormTip::Target::MessageBox)
                             << "错误提示" << "接收数据失败，服务器已关闭！";
    QTest::newRow("other") << Outcome::OtherReply << int(FormTip::Target::None) << "" << "";
}

void TestLoginExchange::tipsForOutcomes()
{
    QFETCH(Outcome, outcome);
    QFETCH(int, target);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const FormTip tip = CLoginExchange::TipFor(outcome);
    QCOMPARE(int(tip.target), target);
    QCOMPARE(tip.title, title);
    QCOMPARE(tip.text, text);
}

// A GUI-less main is enough, since only sockets and signals are used.
QTEST_GUILESS_MAIN(TestLoginExchange)
#include "tst_login_exchange.moc"
