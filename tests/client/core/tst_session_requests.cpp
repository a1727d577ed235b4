/*
 * Tests the requests CKestwickSession sends to the server. Each send method returns a SendResult.
 * When it is Sent, the FakeServer's received records are checked field by field. Refused sends are
 * proven to send nothing by checking that the request made next is the first and only record the
 * server sees.
 */
#include "SessionFixture.h"

#include <QTest>

using SendResult = CKestwickSession::SendResult;

class TestSessionRequests : public QObject
{
    Q_OBJECT

private slots:
    void chatGoesToTheCurrentTarget_data();
    void chatGoesToTheCurrentTarget();
    void refusedChatSendsNothing_data();
    void refusedChatSendsNothing();
    void passwordChangeTravelsScrambled();
    void tooLongPasswordIsRefused();
    void noticeRequestAndUpdate();
};

// The everyone target goes out as public chat under the user's own name. A single user goes out as
// private chat under that user's name.
void TestSessionRequests::chatGoesToTheCurrentTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("userName");

    QTest::newRow("everyone") << "所有人" << int(kPublicChat) << "alice";
    QTest::newRow("one user") << "bob" << int(kPrivateChat) << "bob";
}

void TestSessionRequests::chatGoesToTheCurrentTarget()
{
    QFETCH(QString, target);
    QFETCH(int, code);
    QFETCH(QString, userName);

    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,bob,")));
    f.session->ChatTargets()->SelectOrAppend(target);
    ChatFont font;
    font.faceName = QStringLiteral("黑体");
    font.pointSize = 18;
    font.italic = true;
    font.underline = true;
    font.color = 0x123456;
    // The braces in the text and every font field must travel unchanged, and the password field is
    // left empty.
    QCOMPARE(f.session->SendChatMessage(QStringLiteral("你好{2}"), font), SendResult::Sent);
    QVERIFY(f.server.WaitForRecords(1));

    const PacketInfo &sent = f.server.Received().first();
    QCOMPARE(sent.code(), qint32(code));
    QCOMPARE(sent.userName(), userName);
    QCOMPARE(sent.text(), QStringLiteral("你好{2}"));
    QCOMPARE(sent.chatFont(), font);
    QCOMPARE(sent.password(), QString());
    // Shown when the server returns it, not when it leaves.
    QCOMPARE(f.chats->size(), 0);
}

// Muted is refused even for normal text, empty text is refused, and 5000 characters is over the
// length limit. A muted refusal also shows a red line.
void TestSessionRequests::refusedChatSendsNothing_data()
{
    QTest::addColumn<int>("muted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<SendResult>("result");

    QTest::newRow("muted") << 1 << "hello" << SendResult::Muted;
    QTest::newRow("empty") << 0 << "" << SendResult::Empty;
    QTest::newRow("5000 characters") << 0 << QString(5000, QLatin1Char('x')) << SendResult::TooLong;
}

void TestSessionRequests::refusedChatSendsNothing()
{
    QFETCH(int, muted);
    QFETCH(QString, text);
    QFETCH(SendResult, result);

    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,"), muted));
    QCOMPARE(f.session->SendChatMessage(text, ChatFont()), result);
    if (result == SendResult::Muted) {
        QCOMPARE(f.lines->size(), 1);
        QCOMPARE(f.lines->first().at(0).toString(), QStringLiteral("很抱歉，您已被禁止发言！"));
        QCOMPARE(f.lines->first().at(1).value<quint32>(), quint32(0x0000FF));
    }
    // The next request is the first thing the server sees.
    QCOMPARE(f.session->RequestNoticeContent(QStringLiteral("bob")), SendResult::Sent);
    QVERIFY(f.server.WaitForRecords(1));
    QCOMPARE(f.server.Received().first().code(), qint32(kNoticeContent));
    QCOMPARE(f.server.Received().size(), 1);
}

// Both passwords travel scrambled, with the old one in the password field and the new one in the
// text field. The new one is given with blanks around it.
void TestSessionRequests::passwordChangeTravelsScrambled()
{
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    QCOMPARE(f.session->SendPasswordChange(QStringLiteral("abcd"), QStringLiteral(" abcde ")),
             SendResult::Sent);
    QVERIFY(f.server.WaitForRecords(1));
    const PacketInfo &sent = f.server.Received().first();
    QCOMPARE(sent.code(), qint32(kChangePassword));
    QCOMPARE(sent.userName(), QStringLiteral("alice"));
    QCOMPARE(sent.password(), QStringLiteral("DBCA"));
    QCOMPARE(sent.text(), QStringLiteral("ECDBA"));
}

// Twenty characters is too long in either position, and neither call sends anything.
void TestSessionRequests::tooLongPasswordIsRefused()
{
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    const QString long20(20, QLatin1Char('p'));
    QCOMPARE(f.session->SendPasswordChange(long20, QStringLiteral("123456")), SendResult::TooLong);
    QCOMPARE(f.session->SendPasswordChange(QStringLiteral("123456"), long20), SendResult::TooLong);
    QCOMPARE(f.session->RequestNoticeContent(QStringLiteral("bob")), SendResult::Sent);
    QVERIFY(f.server.WaitForRecords(1));
    QCOMPARE(f.server.Received().first().code(), qint32(kNoticeContent));
}

void TestSessionRequests::noticeRequestAndUpdate()
{
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    QCOMPARE(f.session->RequestNoticeContent(QStringLiteral("bob")), SendResult::Sent);
    // The "/#" in the content must reach the server unchanged, and requests arrive in the order
    // they were made.
    QCOMPARE(f.session->SendNoticeUpdate(QStringLiteral("标题"), QStringLiteral("内容 /# ok")),
             SendResult::Sent);
    QVERIFY(f.server.WaitForRecords(2));
    QCOMPARE(f.server.Received().at(0).code(), qint32(kNoticeContent));
    QCOMPARE(f.server.Received().at(0).userName(), QStringLiteral("bob"));
    const PacketInfo &update = f.server.Received().at(1);
    QCOMPARE(update.code(), qint32(kUpdateNotice));
    QCOMPARE(update.userName(), QStringLiteral("alice"));
    QCOMPARE(update.title(), QStringLiteral("标题"));
    QCOMPARE(update.text(), QStringLiteral("内容 /# ok"));

    // Accepted: the own notice follows, whether or not a page is open.
    QVERIFY(f.Deliver(FakeServer::Record(kNoticeUpdated, QStringLiteral("alice"))));
    QCOMPARE(f.state.m_strNoticeTitle, QStringLiteral("标题"));
    QCOMPARE(f.state.m_strNoticeContent, QStringLiteral("内容 /# ok"));
}

QTEST_GUILESS_MAIN(TestSessionRequests)
#include "tst_session_requests.moc"
