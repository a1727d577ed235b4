// Personal notices, the notice list and the system notice.

#include "OnlineServerFixture.h"

#include "ListEncoding.h"

#include <QSignalSpy>
#include <QtTest>

// The tests run with alice and bob logged in. Notices are set either directly in the database
// through setNotice or by records the clients send.
class TestServerNotices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noticeUpdateRepliesAndBroadcastsTheList();
    void noticeUpdateBySystemNoticeUserAlsoSendsSystemNotice();
    void noticeUpdateRefused_data();
    void noticeUpdateRefused();
    void noticeContent_data();
    void noticeContent();
    void deleteNoticesBroadcastsTheNewList();
    void sheetResultsSendSystemNoticeOnlyWhenChanged();
    void administratorsNoticeAsSystemNotice();
    void longNoticeListKeepsWholeEntries();

private:
    void setNotice(const QString &name, const QString &title, const QString &text);

    std::unique_ptr<OnlineServerFixture> m_fixture;
    TestClient *m_alice = nullptr;
    TestClient *m_bob = nullptr;
};

void TestServerNotices::init()
{
    m_fixture = std::make_unique<OnlineServerFixture>();
    QVERIFY(m_fixture->startOnline());
    m_alice = m_fixture->alice.get();
    m_bob = m_fixture->bob.get();
}

void TestServerNotices::cleanup()
{
    m_fixture.reset();
}

void TestServerNotices::setNotice(const QString &name, const QString &title, const QString &text)
{
    // Writes the notice columns directly with a fixed date, so list contents can be compared with
    // literal text.
    QVERIFY(m_fixture->run(UserStatements::UpdateNoticeByName,
                           {QStringLiteral("2024-03-04"), title, text, name}));
}

void TestServerNotices::noticeUpdateRepliesAndBroadcastsTheList()
{
    QSignalSpy listChanged(m_fixture->core.get(), &CServerCore::noticeListChanged);
    // userName names somebody else: the sender's own notice changes.
    m_alice->send(TestClient::noticeUpdateRecord(QStringLiteral("bob"), QStringLiteral("News, today"),
                                                 QStringLiteral("it's 'quoted'; DROP TABLE")));
    PacketInfo reply;
    // The first record alice gets is the reply, which echoes the userName and title from her
    // request.
    QVERIFY(m_alice->nextRecord(&reply));
    QCOMPARE(reply.code(), qint32(kNoticeUpdated));
    QCOMPARE(reply.userName(), QStringLiteral("bob"));
    QCOMPARE(reply.title(), QStringLiteral("News, today"));
    // The server stamps the notice with today's date in yyyy-MM-dd form.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // An entry is date, name and title joined by commas and closed by /#. Commas inside the title
    // are kept, so the entry reads today,alice,News, today/#.
    const QString list = today + QStringLiteral(",alice,News, today/#");
    // After the reply, both connected clients receive the same list.
    for (TestClient *client : {m_alice, m_bob}) {
        PacketInfo received;
        QVERIFY(client->nextRecord(&received));
        QCOMPARE(received.code(), qint32(kNoticeList));
        QCOMPARE(received.text(), list);
        QVERIFY(client->sync());
        QVERIFY(client->inbox().isEmpty());   // no 23: alice's is not the system notice
    }
    // The text with quotes and a semicolon is stored exactly as sent.
    QCOMPARE(m_fixture->column(QStringLiteral("alice"), QStringLiteral("noticedetail")),
             QStringLiteral("it's 'quoted'; DROP TABLE"));
    QCOMPARE(m_fixture->column(QStringLiteral("alice"), QStringLiteral("noticedate")), today);
    // bob's notice is unchanged even though the request named bob.
    QCOMPARE(m_fixture->column(QStringLiteral("bob"), QStringLiteral("noticetitle")), QString());
    // One update raises noticeListChanged exactly once.
    QCOMPARE(listChanged.count(), 1);
}

void TestServerNotices::noticeUpdateBySystemNoticeUserAlsoSendsSystemNotice()
{
    // This makes alice's notice the system notice. The records it causes are cleared before the
    // spy starts, so only the update's traffic is counted.
    m_fixture->core->Settings().WriteNoticeChoice(false, QStringLiteral("alice"));
    m_fixture->core->ApplySheetResults();
    QVERIFY(m_alice->sync());
    m_alice->clearInbox();
    QVERIFY(m_bob->sync());
    m_bob->clearInbox();
    QSignalSpy noticeChanged(m_fixture->core.get(), &CServerCore::systemNoticeChanged);

    m_alice->send(TestClient::noticeUpdateRecord(QStringLiteral("alice"), QStringLiteral("T"),
                                                 QStringLiteral("the new system notice")));
    QVERIFY(m_alice->sync());
    // The sender gets the reply, the list and then the system notice, in that order. The system
    // notice text is carried in the title field.
    QCOMPARE(m_alice->inboxCodes(), (QList<qint32>{kNoticeUpdated, kNoticeList, kSystemNotice}));
    QCOMPARE(m_alice->inbox().last().title(), QStringLiteral("the new system notice"));
    QVERIFY(m_bob->sync());
    // Other clients get the list and the system notice, but no reply.
    QCOMPARE(m_bob->inboxCodes(), (QList<qint32>{kNoticeList, kSystemNotice}));
    QCOMPARE(m_bob->inbox().last().title(), QStringLiteral("the new system notice"));
    QCOMPARE(m_fixture->core->SystemNotice(), QStringLiteral("the new system notice"));
    QCOMPARE(noticeChanged.count(), 1);
    // Newcomers get it too.
    QVERIFY(m_fixture->addUser(QStringLiteral("carol"), QStringLiteral("carol-pw")));
    auto carol = m_fixture->connectClient();
    QVERIFY(carol->login(QStringLiteral("carol"), QStringLiteral("carol-pw")));
    PacketInfo notice;
    // waitForCode skips the other login traffic until the system notice arrives.
    QVERIFY(carol->waitForCode(kSystemNotice, &notice));
    QCOMPARE(notice.title(), QStringLiteral("the new system notice"));
}

void TestServerNotices::noticeUpdateRefused_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("accountDeleted");
    QTest::newRow("title with the list mark") << "a/#b" << false;
    QTest::newRow("account deleted meanwhile") << "ok" << true;
}

void TestServerNotices::noticeUpdateRefused()
{
    QFETCH(QString, title);
    QFETCH(bool, accountDeleted);
    // alice's row is removed directly, while her connection stays open.
    if (accountDeleted)
        QVERIFY(m_fixture->run(UserStatements::DeleteUserByName, {QStringLiteral("alice")}));
    m_alice->send(TestClient::noticeUpdateRecord(QStringLiteral("alice"), title, QStringLiteral("x")));
    PacketInfo reply;
    QVERIFY(m_alice->nextRecord(&reply));
    QCOMPARE(reply.code(), qint32(kNoticeNotUpdated));
    // The refusal echoes the title it was sent.
    QCOMPARE(reply.title(), title);
    QVERIFY(m_bob->sync());
    // A refused update sends no list to the other clients.
    QVERIFY(m_bob->inbox().isEmpty());
    if (!accountDeleted)
        QCOMPARE(m_fixture->column(QStringLiteral("alice"), QStringLiteral("noticetitle")), QString());
}

void TestServerNotices::noticeContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("user with a notice") << "bob" << "bob's text";
    QTest::newRow("user without a notice") << "alice" << "";
    QTest::newRow("no such user") << "nobody" << "(null)";
    // A name holding quotes and SQL matches no row, so it gives (null) like any unknown name.
    QTest::newRow("quotes and SQL") << "' OR 1=1 --" << "(null)";
}

void TestServerNotices::noticeContent()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    setNotice(QStringLiteral("bob"), QStringLiteral("B"), QStringLiteral("bob's text"));
    PacketInfo request = TestClient::noticeRequestRecord(name);
    // The title plays no part in the lookup, and the reply carries it back unchanged.
    request.setTitle(QStringLiteral("kept"));
    m_alice->send(request);
    PacketInfo reply;
    QVERIFY(m_alice->nextRecord(&reply));
    QCOMPARE(reply.code(), qint32(kNoticeContent));
    QCOMPARE(reply.userName(), name);
    QCOMPARE(reply.text(), expected);
    QCOMPARE(reply.title(), QStringLiteral("kept"));
}

void TestServerNotices::deleteNoticesBroadcastsTheNewList()
{
    setNotice(QStringLiteral("alice"), QStringLiteral("A"), QStringLiteral("a"));
    setNotice(QStringLiteral("bob"), QStringLiteral("B"), QStringLiteral("b"));
    // Deleting clears the title and the detail but leaves the date column as it was.
    QVERIFY(m_fixture->core->DeleteNotices({QStringLiteral("alice")}));
    for (TestClient *client : {m_alice, m_bob}) {
        PacketInfo list;
        QVERIFY(client->nextRecord(&list));
        QCOMPARE(list.code(), qint32(kNoticeList));
        // Only bob's entry remains, with the date setNotice wrote.
        QCOMPARE(list.text(), QStringLiteral("2024-03-04,bob,B/#"));
    }
    QCOMPARE(m_fixture->column(QStringLiteral("alice"), QStringLiteral("noticetitle")), QString());
    QCOMPARE(m_fixture->column(QStringLiteral("alice"), QStringLiteral("noticedetail")), QString());
    QCOMPARE(m_fixture->column(QStringLiteral("alice"), QStringLiteral("noticedate")), QStringLiteral("2024-03-04"));
}

void TestServerNotices::sheetResultsSendSystemNoticeOnlyWhenChanged()
{
    setNotice(QStringLiteral("bob"), QStringLiteral("B"), QStringLiteral("bob's text"));
    m_fixture->core->Settings().WriteNoticeChoice(false, QStringLiteral("bob"));
    // Choosing bob changes the system notice, so applying the choice sends it once.
    m_fixture->core->ApplySheetResults();
    PacketInfo notice;
    QVERIFY(m_alice->nextRecord(&notice));
    QCOMPARE(notice.code(), qint32(kSystemNotice));
    QCOMPARE(notice.title(), QStringLiteral("bob's text"));
    // A second apply with nothing changed sends nothing.
    m_fixture->core->ApplySheetResults();
    QVERIFY(m_alice->sync());
    QVERIFY(m_alice->inbox().isEmpty());
    // A chosen user without an account gives an empty notice, never the "(null)" marker.
    m_fixture->core->Settings().WriteNoticeChoice(false, QStringLiteral("ghost"));
    m_fixture->core->ApplySheetResults();
    QVERIFY(m_alice->nextRecord(&notice));
    // The missing account gives an empty title.
    QCOMPARE(notice.title(), QString());
}

void TestServerNotices::administratorsNoticeAsSystemNotice()
{
    // bob is chosen first, so the later switch to the administrator is a change and gets sent.
    m_fixture->core->Settings().WriteNoticeChoice(false, QStringLiteral("bob"));
    m_fixture->core->ApplySheetResults();
    // The saved text goes out only after the choice switches to the administrator and is applied.
    QCOMPARE(m_fixture->core->SaveAdminNotice(QStringLiteral("欢迎")), SaveNoticeResult::Saved);
    m_fixture->core->Settings().WriteNoticeChoice(true, QString());
    m_fixture->core->ApplySheetResults();
    PacketInfo notice;
    // waitForCode skips the earlier system notice that came from bob's choice.
    QVERIFY(m_bob->waitForCode(kSystemNotice, &notice));
    QCOMPARE(notice.title(), QStringLiteral("欢迎"));
    // With the administrator choice, the notice user becomes the administrator name even though an
    // empty name was given.
    QCOMPARE(m_fixture->core->Settings().NoticeUser(), ServerFixture::adminName());
    QVERIFY(m_fixture->core->Settings().IsAdminNotice());
    // The administrator's notice is never in the list for clients.
    QCOMPARE(m_fixture->core->BuildNoticeList(), QString());
}

void TestServerNotices::longNoticeListKeepsWholeEntries()
{
    // Each entry is about 120 characters (date, name, 100-character title and separators). Sixty
    // of them are enough that the list cannot fit whole.
    const QString title(100, QLatin1Char('t'));
    for (int i = 0; i < 60; ++i) {
        const QString name = QStringLiteral("user%1").arg(i);
        QVERIFY(m_fixture->run(UserStatements::InsertUser, {name, QStringLiteral("pw")}));
        setNotice(name, title, QStringLiteral("x"));
    }
    const QString list = m_fixture->core->BuildNoticeList();
    QVERIFY(PacketInfo::fitsText(list));
    QVERIFY(list.endsWith(QStringLiteral("/#")));
    // The list fills to within 130 units of the limit, about one entry's length, so only the
    // entries that do not fit are dropped.
    QVERIFY(list.size() > PacketInfo::kTextUnits - 130);
    const QList<NoticeListEntry> entries = ParseNoticeList(list);
    // The count of /# marks matching the parsed entries shows that nothing partial follows the
    // last separator.
    QCOMPARE(entries.size(), int(list.count(QStringLiteral("/#"))));
    for (const NoticeListEntry &entry : entries)
        QCOMPARE(entry.title, title);   // no entry cut short
}

QTEST_GUILESS_MAIN(TestServerNotices)
#include "tst_servernotices.moc"
