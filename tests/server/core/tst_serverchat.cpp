// Public and private relay, word filters and the administrator's own messages.

#include "OnlineServerFixture.h"

#include <QSignalSpy>
#include <QtTest>

class TestServerChat : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filterText_data();
    void filterText();
    void publicChatReachesEverybodyAsTheSender();
    void privateChatGoesToRecipientAndBack();
    void privateChatToOfflineUserIsStillEchoed();
    void mutedUsersChatIsDropped();
    void administratorSpeaks();
    void administratorSpeaksWithNobodyConnected();
    void administratorSpeaksWhileStopped();

private:
    void useFilters(const QString &publicList, const QString &privateList);

    std::unique_ptr<OnlineServerFixture> m_fixture;
    // Both pointers are borrowed from the fixture, whose startOnline has logged alice and bob in;
    // they stay valid only until cleanup resets it.
    TestClient *m_alice = nullptr;
    TestClient *m_bob = nullptr;
};

void TestServerChat::init()
{
    m_fixture = std::make_unique<OnlineServerFixture>();
    QVERIFY(m_fixture->startOnline());
    m_alice = m_fixture->alice.get();
    m_bob = m_fixture->bob.get();
}

void TestServerChat::cleanup()
{
    m_fixture.reset();
}

// The lists are staged as pending values, and ApplySheetResults is then called to make them the
// active filters.
void TestServerChat::useFilters(const QString &publicList, const QString &privateList)
{
    m_fixture->core->Settings().SetPendingPublicFilter(publicList);
    m_fixture->core->Settings().SetPendingPrivateFilter(privateList);
    m_fixture->core->ApplySheetResults();
}

void TestServerChat::filterText_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A list holds words, each ended by ';'. A trailing word without ';' is not used ("bad;ugly"
    // masks only bad), and empty entries are skipped. Each match is replaced by one '*' per
    // character, with letter case counting. Matches are found left to right without overlapping,
    // so "aa" masks "aaa" as "**a".
    QTest::newRow("two words") << "bad;ugly;" << "bad and ugly" << "*** and ****";
    QTest::newRow("no final semicolon") << "bad;ugly" << "bad and ugly" << "*** and ugly";
    QTest::newRow("every occurrence") << "ab;" << "abcabab" << "**c****";
    QTest::newRow("case counts") << "bad;" << "Bad BAD bad" << "Bad BAD ***";
    QTest::newRow("empty word skipped") << ";;bad;" << "bad;" << "***;";
    QTest::newRow("not overlapping") << "aa;" << "aaa" << "**a";
    QTest::newRow("chinese") << "坏蛋;" << "你是坏蛋吗" << "你是**吗";
    QTest::newRow("empty list") << "" << "anything" << "anything";
}

void TestServerChat::filterText()
{
    QFETCH(QString, list);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    useFilters(list, QString());
    // FilterText edits the string in place, using the public list only, since the private list is
    // left empty here.
    m_fixture->core->FilterText(text, FilterList::Public);
    QCOMPARE(text, expected);
}

void TestServerChat::publicChatReachesEverybodyAsTheSender()
{
    // Bad is on the public list and ugly on the private one, so a public message masks only bad.
    useFilters(QStringLiteral("bad;"), QStringLiteral("ugly;"));
    QSignalSpy chat(m_fixture->core.get(), &CServerCore::chatMessage);
    // The record claims to come from mallory, but it is relayed under bob's name, because the
    // sending connection decides the name.
    PacketInfo request = TestClient::publicChatRecord(QStringLiteral("mallory"),
                                                      QStringLiteral("bad and ugly"));
    m_bob->send(request);
    // The sender gets its own message back along with everyone else.
    for (TestClient *client : {m_alice, m_bob}) {
        PacketInfo received;
        QVERIFY(client->waitForCode(kPublicChat, &received));
        QCOMPARE(received.userName(), QStringLiteral("bob"));
        QCOMPARE(received.text(), QStringLiteral("*** and ugly"));
        QCOMPARE(received.chatFont(), request.chatFont());
    }
    QCOMPARE(chat.count(), 1);
    // chatMessage carries the heading, the colour, the filtered text and the font, in that order.
    QCOMPARE(chat[0][0].toString(), QStringLiteral("「bob」对所有人说"));
    QCOMPARE(chat[0][1].value<quint32>(), kColorChatBlue);
    QCOMPARE(chat[0][2].toString(), QStringLiteral("*** and ugly"));
    QCOMPARE(qvariant_cast<ChatFont>(chat[0][3]), request.chatFont());
}

void TestServerChat::privateChatGoesToRecipientAndBack()
{
    useFilters(QStringLiteral("bad;"), QStringLiteral("ugly;"));
    // Carol is a third user, present only to show that a private message reaches nobody else.
    QVERIFY(m_fixture->addUser(QStringLiteral("carol"), QStringLiteral("carol-pw")));
    auto carol = m_fixture->loginClient(QStringLiteral("carol"), QStringLiteral("carol-pw"));
    QSignalSpy chat(m_fixture->core.get(), &CServerCore::chatMessage);
    m_bob->send(TestClient::privateChatRecord(QStringLiteral("alice"), QStringLiteral("bad and ugly")));
    PacketInfo toAlice;
    QVERIFY(m_alice->waitForCode(kPrivateChat, &toAlice));
    QCOMPARE(toAlice.userName(), QStringLiteral("bob"));
    // Private messages are filtered with the private list, so ugly is masked and bad is not.
    QCOMPARE(toAlice.text(), QStringLiteral("bad and ****"));
    PacketInfo echo;
    QVERIFY(m_bob->waitForCode(kPrivateChat, &echo));
    // The echo to the sender names the recipient prefixed by a comma.
    QCOMPARE(echo.userName(), QStringLiteral(",alice"));
    QCOMPARE(echo.text(), QStringLiteral("bad and ****"));
    QVERIFY(carol->sync());
    QVERIFY(!carol->inboxCodes().contains(kPrivateChat));
    QCOMPARE(chat.count(), 1);
    QCOMPARE(chat[0][0].toString(), QStringLiteral("「bob」悄悄的对「alice」说"));
}

void TestServerChat::privateChatToOfflineUserIsStillEchoed()
{
    QSignalSpy chat(m_fixture->core.get(), &CServerCore::chatMessage);
    // A recipient who is not online causes no error: the sender still gets the echo and the server
    // side still shows the message.
    m_bob->send(TestClient::privateChatRecord(QStringLiteral("nobody"), QStringLiteral("hello?")));
    PacketInfo echo;
    QVERIFY(m_bob->waitForCode(kPrivateChat, &echo));
    QCOMPARE(echo.userName(), QStringLiteral(",nobody"));
    QVERIFY(m_alice->sync());
    QVERIFY(m_alice->inbox().isEmpty());
    QCOMPARE(chat.count(), 1);
    QCOMPARE(chat[0][0].toString(), QStringLiteral("「bob」悄悄的对「nobody」说"));
}

void TestServerChat::mutedUsersChatIsDropped()
{
    // SetUserMuted tells bob with kMuteChanged; waiting for it makes sure the mute is in force
    // before he sends.
    QVERIFY(m_fixture->core->SetUserMuted(QStringLiteral("bob"), true));
    QVERIFY(m_bob->waitForCode(kMuteChanged));
    QSignalSpy chat(m_fixture->core.get(), &CServerCore::chatMessage);
    m_bob->send(TestClient::publicChatRecord(QStringLiteral("bob"), QStringLiteral("shout")));
    m_bob->send(TestClient::privateChatRecord(QStringLiteral("alice"), QStringLiteral("whisper")));
    QVERIFY(m_bob->sync());
    QVERIFY(m_bob->inbox().isEmpty());
    QVERIFY(m_alice->sync());
    QVERIFY(m_alice->inbox().isEmpty());
    // Both the public and the private message are dropped without any reply, relay or signal.
    QCOMPARE(chat.count(), 0);
}

void TestServerChat::administratorSpeaks()
{
    useFilters(QStringLiteral("bad;"), QStringLiteral("ugly;"));
    QSignalSpy chat(m_fixture->core.get(), &CServerCore::chatMessage);
    ChatFont font;
    font.faceName = QStringLiteral("黑体");
    font.pointSize = 14;
    font.bold = true;
    font.color = 0x123456;
    // SpeakToAll filters with the public list and relays under the administrator's name with the
    // given font.
    QVERIFY(m_fixture->core->SpeakToAll(QStringLiteral("bad ugly"), font));
    for (TestClient *client : {m_alice, m_bob}) {
        PacketInfo received;
        QVERIFY(client->waitForCode(kPublicChat, &received));
        QCOMPARE(received.userName(), ServerFixture::adminName());
        QCOMPARE(received.text(), QStringLiteral("*** ugly"));
        QCOMPARE(received.chatFont(), font);
    }
    // SpeakTo filters with the private list and reaches only the named user.
    QVERIFY(m_fixture->core->SpeakTo(QStringLiteral("alice"), QStringLiteral("bad ugly"), font));
    PacketInfo whisper;
    QVERIFY(m_alice->waitForCode(kPrivateChat, &whisper));
    QCOMPARE(whisper.userName(), ServerFixture::adminName());
    QCOMPARE(whisper.text(), QStringLiteral("bad ****"));
    QVERIFY(m_bob->sync());
    QVERIFY(m_bob->inbox().isEmpty());
    QCOMPARE(chat.count(), 2);
    QCOMPARE(chat[0][0].toString(), QStringLiteral("你对所有人说"));
    // The administrator's own messages are shown in kColorSystemRed, while users' public chat uses
    // kColorChatBlue.
    QCOMPARE(chat[0][1].value<quint32>(), kColorSystemRed);
    QCOMPARE(chat[1][0].toString(), QStringLiteral("你悄悄的对「alice」说"));
    QCOMPARE(chat[1][2].toString(), QStringLiteral("bad ****"));
}

void TestServerChat::administratorSpeaksWithNobodyConnected()
{
    useFilters(QStringLiteral("bad;"), QStringLiteral("ugly;"));
    m_alice->close();
    m_bob->close();
    // The server must have seen both connections close before the administrator speaks.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->core->ConnectionCount(), 0, 20000);
    QSignalSpy chat(m_fixture->core.get(), &CServerCore::chatMessage);
    // With nobody connected, SpeakTo still returns true, but it is shown as speaking to everybody.
    QVERIFY(m_fixture->core->SpeakTo(QStringLiteral("alice"), QStringLiteral("bad ugly"), ChatFont()));
    QCOMPARE(chat.count(), 1);
    QCOMPARE(chat[0][0].toString(), QStringLiteral("你对所有人说"));
    QCOMPARE(chat[0][2].toString(), QStringLiteral("*** ugly"));   // the public list
}

void TestServerChat::administratorSpeaksWhileStopped()
{
    m_fixture->core->StopServer();
    QSignalSpy boxes(m_fixture->core.get(), &CServerCore::messageBox);
    QSignalSpy chat(m_fixture->core.get(), &CServerCore::chatMessage);
    // While stopped, SpeakToAll returns false and raises one message box (title, then text)
    // instead of any chat.
    QVERIFY(!m_fixture->core->SpeakToAll(QStringLiteral("hello"), ChatFont()));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes[0][0].toString(), QStringLiteral("错误信息"));
    QCOMPARE(boxes[0][1].toString(), QStringLiteral("请先开启服务器！"));
    QCOMPARE(chat.count(), 0);
}

QTEST_GUILESS_MAIN(TestServerChat)
#include "tst_serverchat.moc"
