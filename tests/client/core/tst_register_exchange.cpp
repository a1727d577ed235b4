/*
 * Tests CRegisterExchange against a FakeServer. Each case starts an exchange, checks the register
 * record the server receives, answers it with a chosen reply code, and then checks three things:
 * the Outcome carried by the finished signal, that the client drops the connection, and the
 * FormTip that TipFor gives for that outcome. A further case points the exchange at a port with no
 * listener, so the failure has to come back through finished.
 */
#include "CRegisterExchange.h"
#include "FakeServer.h"

#include <QSignalSpy>
#include <QTest>

using Outcome = CRegisterExchange::Outcome;

class TestRegisterExchange : public QObject
{
    Q_OBJECT

private slots:
    void repliesAndTheirTips_data();
    void repliesAndTheirTips();
    void nobodyListening();
};

// Each row maps a reply code to the outcome and tip it should produce. The last row sends a login
// code to show that a code outside the register set ends as OtherReply with no tip.
void TestRegisterExchange::repliesAndTheirTips_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("tip");

    QTest::newRow("6 registered") << int(kRegisterOk) << Outcome::Registered << "";
    QTest::newRow("7 name taken") << int(kRegisterNameTaken) << Outcome::NameTaken
                                  << "用户名已存在，请注册其他名称！";
    QTest::newRow("8 failed") << int(kRegisterFailed) << Outcome::Failed << "注册失败，请重试一遍！";
    QTest::newRow("9 switched off") << int(kRegisterClosed) << Outcome::Closed
                                    << "当前系统禁止注册新用户！";
    QTest::newRow("1 another code") << int(kLoginAccepted) << Outcome::OtherReply << "";
}

void TestRegisterExchange::repliesAndTheirTips()
{
    QFETCH(int, code);
    QFETCH(Outcome, outcome);
    QFETCH(QString, tip);

    FakeServer server;
    QVERIFY(server.Listen());
    CRegisterExchange exchange;
    QSignalSpy finished(&exchange, &CRegisterExchange::finished);
    // The password is given with blanks around it. The server is expected to receive it in the
    // scrambled form checked below, never as typed.
    QVERIFY(exchange.Start(FakeServer::Address(), server.Port(), QStringLiteral("新用户ab"),
                           QStringLiteral(" abcde ")));
    QVERIFY(server.WaitForRecords(1));
    const PacketInfo request = server.Received().first();
    QCOMPARE(request.code(), qint32(kRegister));
    QCOMPARE(request.userName(), QStringLiteral("新用户ab"));
    QCOMPARE(request.password(), QStringLiteral("ECDBA"));

    // The reply is built from the request so the user name comes back unchanged. Only the code
    // differs, and the password is cleared so the reply carries none.
    PacketInfo reply = request;
    reply.setCode(code);
    reply.setPassword(QString());
    server.Send(reply);
    QVERIFY(finished.wait(FakeServer::kWaitMs));
    QCOMPARE(finished.first().at(0).value<Outcome>(), outcome);
    // The connection serves one request only, whatever the answer.
    QVERIFY(server.WaitForClientGone());

    const FormTip shown = CRegisterExchange::TipFor(outcome);
    QCOMPARE(shown.text, tip);
    // Only outcomes with a tip are checked for placement. Every such tip points at the name field
    // with an error icon.
    if (!tip.isEmpty()) {
        QCOMPARE(shown.target, FormTip::Target::NameField);
        QCOMPARE(shown.title, QStringLiteral("用户名"));
        QCOMPARE(shown.icon, AlertIcon::Error);
    }
}

// Start still returns true when nothing listens on the port. The failure arrives later through
// finished as ConnectFailed, and its tip is anchored at the connection rather than the name field.
void TestRegisterExchange::nobodyListening()
{
    CRegisterExchange exchange;
    QSignalSpy finished(&exchange, &CRegisterExchange::finished);
    QVERIFY(exchange.Start(FakeServer::Address(), ClosedPort(), QStringLiteral("abcd"),
                           QStringLiteral("123456")));
    QVERIFY(finished.wait(FakeServer::kWaitMs));
    QCOMPARE(finished.first().at(0).value<Outcome>(), Outcome::ConnectFailed);
    QCOMPARE(CRegisterExchange::TipFor(Outcome::ConnectFailed).target,
             FormTip::Target::ConnectionAnchor);
}

QTEST_GUILESS_MAIN(TestRegisterExchange)
#include "tst_register_exchange.moc"
