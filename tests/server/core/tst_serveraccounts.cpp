// Login, registration and password change over loopback, with a real database.

#include "ServerFixture.h"

#include "PasswordScramble.h"

#include <QSignalSpy>
#include <QtTest>

class TestServerAccounts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loginAcceptedSendsOneThenNoticeListThenSystemNotice();
    void loginAnnouncesNewcomerToEverybody();
    void loginRefused_data();
    void loginRefused();
    void blankNameGetsNoReply();
    void mutedAccountLogsInWithMuteDigitTwo();
    void secondLoginOnLoggedInConnectionIsIgnored();
    void sameNameRacingFromTwoConnections();
    void recordsBehindPendingLoginWaitTheirTurn();
    void plainStoredPasswordIsRewrittenOnLogin();

    void registration_data();
    void registration();
    void registrationSwitchedOff();
    void registrationRaceOfOneNameHasOneWinner();
    void registrationOnLoggedInConnectionIsIgnored();

    void passwordChange_data();
    void passwordChange();
    void requestsBeforeLoginAreIgnored();
    void adminPasswordChange();

private:
    // Sends one request on each of two connections back to back, so both are handled before
    // either answer is out; returns the two replies and their codes sorted.
    QList<qint32> raceTwo(const PacketInfo &first, const PacketInfo &second, PacketInfo *firstReply,
                          PacketInfo *secondReply);

    // Created afresh in init and reset in cleanup, so every test slot gets its own server and
    // database, holding only the accounts alice/alice-pw and bob/bob-pw1, neither logged in.
    std::unique_ptr<ServerFixture> m_fixture;
};

// Both connections are opened before either request goes out, so neither request can finish ahead
// of the other's arrival. Any failed connection or missing reply yields an empty list, which makes
// the caller's QCOMPARE against a two-element list fail. Sorting hides which connection won, so
// callers must write their expected codes in ascending order.
QList<qint32> TestServerAccounts::raceTwo(const PacketInfo &first, const PacketInfo &second,
                                          PacketInfo *firstReply, PacketInfo *secondReply)
{
    auto a = m_fixture->connectClient();
    auto b = m_fixture->connectClient();
    if (!a || !b)
        return {};
    a->send(first);
    b->send(second);
    // Replies are read from a first and then from b; both must arrive, or the race counts as
    // failed.
    if (!a->nextRecord(firstReply) || !b->nextRecord(secondReply))
        return {};
    // The codes are taken from the filled reply records, so callers can still inspect which side
    // got which answer.
    QList<qint32> codes{firstReply->code(), secondReply->code()};
    std::sort(codes.begin(), codes.end());
    return codes;
}

void TestServerAccounts::init()
{
    m_fixture = std::make_unique<ServerFixture>();
    QVERIFY(m_fixture->start());
    // Every test starts from these two accounts; carol, dave and others exist only where a test
    // adds them.
    QVERIFY(m_fixture->addUser(QStringLiteral("alice"), QStringLiteral("alice-pw")));
    QVERIFY(m_fixture->addUser(QStringLiteral("bob"), QStringLiteral("bob-pw1")));
}

void TestServerAccounts::cleanup()
{
    m_fixture.reset();
}

void TestServerAccounts::loginAcceptedSendsOneThenNoticeListThenSystemNotice()
{
    // Gives bob a stored notice. The second value ("Hi") reappears as the title in the notice
    // list, and the third becomes the title field of bob's own login reply.
    QVERIFY(m_fixture->run(UserStatements::UpdateNoticeByName,
                           {QStringLiteral("2024-01-02"), QStringLiteral("Hi"),
                            QStringLiteral("bob's notice"), QStringLiteral("bob")}));
    // The admin's notice detail is what the server later sends to each newcomer as the system
    // notice.
    QVERIFY(m_fixture->run(UserStatements::UpdateNoticeDetailByName,
                           {QStringLiteral("welcome all"), ServerFixture::adminName()}));
    m_fixture->core->ApplySheetResults();   // system notice = admin's notice
    // The spies are attached before the client connects so they catch the arrival and its system
    // line.
    QSignalSpy arrived(m_fixture->core.get(), &CServerCore::userArrived);
    QSignalSpy lines(m_fixture->core.get(), &CServerCore::systemLine);

    auto client = m_fixture->connectClient();
    QVERIFY(client);
    PacketInfo accepted;
    // login consumes the first reply into accepted; waitForCount(2) then waits for the two records
    // that follow it.
    QVERIFY(client->login(QStringLiteral("bob"), QStringLiteral("bob-pw1"), &accepted));
    QVERIFY(client->waitForCount(2));
    // accepted is put in front so the indexes 0 to 2 follow the order in which the server sent the
    // records.
    const QList<PacketInfo> records = QList<PacketInfo>{accepted} + client->takeAll();
    QCOMPARE(records[0].code(), qint32(kLoginAccepted));
    QCOMPARE(records[0].userName(), QStringLiteral("bob"));
    // The password field of an accepted login carries a digit, "1" here for an unmuted account
    // (the muted case gets "2").
    QCOMPARE(records[0].password(), QStringLiteral("1"));
    QCOMPARE(records[0].title(), QStringLiteral("bob's notice"));
    QCOMPARE(records[0].text(), QStringLiteral("bob,"));   // the first user lists only itself
    QCOMPARE(records[1].code(), qint32(kNoticeList));
    // A notice list entry is date, name and title joined by commas and closed by "/#".
    QCOMPARE(records[1].text(), QStringLiteral("2024-01-02,bob,Hi/#"));
    QCOMPARE(records[2].code(), qint32(kSystemNotice));
    QCOMPARE(records[2].title(), QStringLiteral("welcome all"));
    // sync followed by an empty inbox shows that no fourth record followed the three expected
    // ones.
    QVERIFY(client->sync());
    QVERIFY(client->inbox().isEmpty());

    QCOMPARE(arrived.count(), 1);
    QCOMPARE(arrived[0][0].toString(), QStringLiteral("bob"));
    // userArrived carries the name, the peer address and the muted flag, in that order.
    QCOMPARE(arrived[0][1].toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(arrived[0][2].toBool(), false);
    QCOMPARE(lines.last()[0].toString(), QStringLiteral("系统公告：用户「bob」进入聊天室！"));
    // Written in batches, shortly after the login.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->column(QStringLiteral("bob"), QStringLiteral("loginip")),
                              QStringLiteral("127.0.0.1"), 20000);
    // logindate is compared without a retry, relying on it being written in the same batch as the
    // loginip that the wait above already saw.
    QCOMPARE(m_fixture->column(QStringLiteral("bob"), QStringLiteral("logindate")),
             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

void TestServerAccounts::loginAnnouncesNewcomerToEverybody()
{
    auto alice = m_fixture->loginClient(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    QVERIFY(alice);
    auto bob = m_fixture->loginClient(QStringLiteral("bob"), QStringLiteral("bob-pw1"));
    QVERIFY(bob);
    PacketInfo announcement;
    // Alice, already online, receives bob's arrival as a kLoginAccepted record naming him, with
    // the full online list in login order.
    QVERIFY(alice->waitForCode(kLoginAccepted, &announcement));
    QCOMPARE(announcement.userName(), QStringLiteral("bob"));
    QCOMPARE(announcement.text(), QStringLiteral("alice,bob,"));
    // 25 and 23 go to the newcomer alone.
    QVERIFY(alice->sync());
    QVERIFY(alice->inbox().isEmpty());
}

void TestServerAccounts::loginRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("expected");
    // The administrator's name counts as online even with the right password, so it is refused
    // like a logged-in user; the next row shows that blanks around it are trimmed before the
    // check.
    QTest::newRow("administrator's name") << "admin" << ServerFixture::adminPassword() << int(kLoginAlreadyOnline);
    QTest::newRow("administrator's name with blanks") << " admin " << ServerFixture::adminPassword() << int(kLoginAlreadyOnline);
    QTest::newRow("already online") << "alice" << "alice-pw" << int(kLoginAlreadyOnline);
    // Names are compared with their letter case, so "Admin" is simply an unknown account.
    QTest::newRow("other letter case is another name") << "Admin" << "whatever" << int(kLoginNoSuchUser);
    QTest::newRow("no such user") << "carol" << "carol-pw" << int(kLoginNoSuchUser);
    // The quote-laden name is handled as a plain value and only reports an unknown user.
    QTest::newRow("quotes and SQL") << "x' OR '1'='1" << "pw" << int(kLoginNoSuchUser);
    QTest::newRow("wrong password") << "bob" << "bob-pw2" << int(kLoginWrongPassword);
}

void TestServerAccounts::loginRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, expected);
    // Alice is logged in first so that the "already online" row hits, and so that the test can
    // check she receives nothing from the refused attempt.
    auto alice = m_fixture->loginClient(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    QVERIFY(alice);
    auto client = m_fixture->connectClient();
    PacketInfo request = TestClient::loginRecord(name, password);
    // A marker in the text field shows that a refusal sends back the request's text unchanged.
    request.setText(QStringLiteral("echoed"));
    client->send(request);
    PacketInfo reply;
    QVERIFY(client->nextRecord(&reply));
    QCOMPARE(reply.code(), qint32(expected));
    // The name is echoed exactly as sent, blanks included, while the password field is emptied.
    QCOMPARE(reply.userName(), name);
    QCOMPARE(reply.password(), QString());
    QCOMPARE(reply.text(), QStringLiteral("echoed"));
    // The refused connection stays open and the logged-in user is not disturbed.
    QVERIFY(client->isConnected());
    QVERIFY(alice->sync());
    QVERIFY(alice->inbox().isEmpty());
    QCOMPARE(m_fixture->core->OnlineUsers().size(), 1);
}

// A name of blanks only gets no answer at all, unlike an unknown name, which gets
// kLoginNoSuchUser.
void TestServerAccounts::blankNameGetsNoReply()
{
    auto client = m_fixture->connectClient();
    client->send(TestClient::loginRecord(QStringLiteral("   "), QStringLiteral("pw")));
    QVERIFY(client->sync());
    QVERIFY(client->inbox().isEmpty());
}

void TestServerAccounts::mutedAccountLogsInWithMuteDigitTwo()
{
    // The extra argument 2 creates an account that the server treats as muted, as the reply digit,
    // the signal flag and the online entry below show.
    QVERIFY(m_fixture->addUser(QStringLiteral("carol"), QStringLiteral("carol-pw"), 2));
    QSignalSpy arrived(m_fixture->core.get(), &CServerCore::userArrived);
    auto client = m_fixture->connectClient();
    PacketInfo reply;
    QVERIFY(client->login(QStringLiteral("carol"), QStringLiteral("carol-pw"), &reply));
    QCOMPARE(reply.password(), QStringLiteral("2"));
    QCOMPARE(arrived.count(), 1);
    QCOMPARE(arrived[0][2].toBool(), true);
    // first() is carol because she is the only user online.
    QVERIFY(m_fixture->core->OnlineUsers().first().muted);
}

void TestServerAccounts::secondLoginOnLoggedInConnectionIsIgnored()
{
    auto client = m_fixture->loginClient(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    QVERIFY(client);
    // A login request on a connection that is already logged in gets no reply and does not switch
    // the account to bob.
    client->send(TestClient::loginRecord(QStringLiteral("bob"), QStringLiteral("bob-pw1")));
    QVERIFY(client->sync());
    QVERIFY(client->inbox().isEmpty());
    QCOMPARE(m_fixture->core->OnlineUsers().size(), 1);
    QCOMPARE(m_fixture->core->OnlineUsers().first().name, QStringLiteral("alice"));
}

void TestServerAccounts::sameNameRacingFromTwoConnections()
{
    // Both pass the online check before either hash is done.
    const PacketInfo login = TestClient::loginRecord(QStringLiteral("bob"), QStringLiteral("bob-pw1"));
    PacketInfo a;
    PacketInfo b;
    // Exactly one of the two identical logins is accepted; the other sees bob already online.
    QCOMPARE(raceTwo(login, login, &a, &b), (QList<qint32>{kLoginAccepted, kLoginAlreadyOnline}));
    QCOMPARE(m_fixture->core->OnlineUsers().size(), 1);
}

void TestServerAccounts::recordsBehindPendingLoginWaitTheirTurn()
{
    auto alice = m_fixture->loginClient(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    auto client = m_fixture->connectClient();
    // Login and a chat line in one write: the chat must be handled after the login is answered,
    // i.e. as bob's.
    QByteArray burst = TestClient::loginRecord(QStringLiteral("bob"), QStringLiteral("bob-pw1")).bytes();
    // The two records are concatenated and sent in one write, so they reach the server together
    // while the login is still pending.
    burst += TestClient::publicChatRecord(QStringLiteral("bob"), QStringLiteral("hello")).bytes();
    client->sendRaw(burst);
    PacketInfo chat;
    // Alice sees the chat under bob's name, which shows that it was handled only after the login
    // had completed.
    QVERIFY(alice->waitForCode(kPublicChat, &chat));
    QCOMPARE(chat.userName(), QStringLiteral("bob"));
    // The chat appears on the sender's side only after all three login replies.
    QCOMPARE(client->inboxCodes(),
             (QList<qint32>{kLoginAccepted, kNoticeList, kSystemNotice, kPublicChat}));
}

void TestServerAccounts::plainStoredPasswordIsRewrittenOnLogin()
{
    // A row inserted directly keeps its password exactly as given, unhashed.
    QVERIFY(m_fixture->run(UserStatements::InsertUser,
                           {QStringLiteral("dave"), QStringLiteral("plain-pw")}));
    auto client = m_fixture->connectClient();
    QVERIFY(client->login(QStringLiteral("dave"), QStringLiteral("plain-pw")));
    // The stored value is rewritten some time after the login, so it is polled for up to 20
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(IsHashedPassword(m_fixture->column(QStringLiteral("dave"),
                                                                QStringLiteral("password"))),
                             20000);
    // The rewritten hash must still match the original password.
    QVERIFY(VerifyPassword(m_fixture->column(QStringLiteral("dave"), QStringLiteral("password")),
                           QStringLiteral("plain-pw")));
}

void TestServerAccounts::registration_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("storedName");   // empty: nothing stored
    // Names and passwords are trimmed, letter case makes a distinct name, and blanks inside a name
    // are allowed. Existing names, the administrator's among them, give kRegisterNameTaken, while
    // empty fields, the comma, "/#", the quote, the full-width comma and the reserved words give
    // kRegisterFailed. A reserved word also fails when it appears inside a longer name, as
    // "myadmin" and "x系统" show.
    QTest::newRow("new name") << "carol" << "carol-pw" << int(kRegisterOk) << "carol";
    QTest::newRow("blanks trimmed") << "  erin " << " erin-pw " << int(kRegisterOk) << "erin";
    QTest::newRow("blank inside allowed") << "al ice" << "pw1234" << int(kRegisterOk) << "al ice";
    QTest::newRow("other case is another name") << "Bob" << "pw1234" << int(kRegisterOk) << "Bob";
    QTest::newRow("chinese") << "张三丰" << "pw1234" << int(kRegisterOk) << "张三丰";
    QTest::newRow("taken") << "bob" << "pw1234" << int(kRegisterNameTaken) << "";
    QTest::newRow("taken with blanks") << " bob " << "pw1234" << int(kRegisterNameTaken) << "";
    QTest::newRow("administrator") << "admin" << "pw1234" << int(kRegisterNameTaken) << "";
    QTest::newRow("empty name") << "   " << "pw1234" << int(kRegisterFailed) << "";
    QTest::newRow("empty password") << "frank" << "   " << int(kRegisterFailed) << "";
    QTest::newRow("comma") << "alice,bob" << "pw1234" << int(kRegisterFailed) << "";
    QTest::newRow("notice mark") << "a/#b" << "pw1234" << int(kRegisterFailed) << "";
    QTest::newRow("quote") << "o'neil" << "pw1234" << int(kRegisterFailed) << "";
    QTest::newRow("full-width comma") << "张，三" << "pw1234" << int(kRegisterFailed) << "";
    QTest::newRow("reserved admin inside") << "myadmin" << "pw1234" << int(kRegisterFailed) << "";
    QTest::newRow("reserved everybody") << "所有人" << "pw1234" << int(kRegisterFailed) << "";
    QTest::newRow("reserved system") << "x系统" << "pw1234" << int(kRegisterFailed) << "";
}

void TestServerAccounts::registration()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, expected);
    QFETCH(QString, storedName);
    auto client = m_fixture->connectClient();
    const PacketInfo request = TestClient::registerRecord(name, password);
    client->send(request);
    PacketInfo reply;
    QVERIFY(client->nextRecord(&reply));
    QCOMPARE(reply.code(), qint32(expected));
    // The reply is compared against request.userName() rather than name, since the record may hold
    // the name in its own encoding.
    QCOMPARE(reply.userName(), request.userName());   // echoed as sent
    QCOMPARE(reply.password(), QString());
    // Only the rows that succeed store anything; for the others storedName is empty and nothing
    // more is checked.
    if (!storedName.isEmpty()) {
        // The stored password is checked against the trimmed password, matching the trimming of
        // the name.
        QVERIFY(VerifyPassword(m_fixture->column(storedName, QStringLiteral("password")),
                               password.trimmed()));
        // A newly registered account gets type "1"; the administrator's row keeps "0", as
        // adminPasswordChange checks.
        QCOMPARE(m_fixture->column(storedName, QStringLiteral("type")), QStringLiteral("1"));
        // Registration does not log in.
        QVERIFY(m_fixture->core->OnlineUsers().isEmpty());
    }
}

void TestServerAccounts::registrationSwitchedOff()
{
    // With registration off the request is answered with kRegisterClosed, and no row is written.
    m_fixture->core->SetRegistrationAllowed(false);
    auto client = m_fixture->connectClient();
    QCOMPARE(client->registerUser(QStringLiteral("carol"), QStringLiteral("carol-pw")),
             qint32(kRegisterClosed));
    // column returns the text "(null)" when no row exists for the name.
    QCOMPARE(m_fixture->column(QStringLiteral("carol"), QStringLiteral("username")),
             QStringLiteral("(null)"));
    // The switch is persisted to ini/s_users.ini as IsCanRegister=0.
    QVERIFY(m_fixture->scratch.readText(QStringLiteral("ini/s_users.ini")).contains(QStringLiteral("IsCanRegister=0")));
    m_fixture->core->SetRegistrationAllowed(true);
    // The same connection can register once the switch is back on, so a closed refusal does not
    // end the connection.
    QCOMPARE(client->registerUser(QStringLiteral("carol"), QStringLiteral("carol-pw")),
             qint32(kRegisterOk));
}

void TestServerAccounts::registrationRaceOfOneNameHasOneWinner()
{
    PacketInfo a;
    PacketInfo b;
    QCOMPARE(raceTwo(TestClient::registerRecord(QStringLiteral("carol"), QStringLiteral("first-pw")),
                     TestClient::registerRecord(QStringLiteral("carol"), QStringLiteral("second-pw")),
                     &a, &b),
             (QList<qint32>{kRegisterOk, kRegisterNameTaken}));
    // a holds the reply to the request carrying first-pw, so its code tells which password won.
    const QString winner = a.code() == kRegisterOk ? QStringLiteral("first-pw") : QStringLiteral("second-pw");
    // The stored password belongs to the winner; the losing request did not overwrite it.
    QVERIFY(VerifyPassword(m_fixture->column(QStringLiteral("carol"), QStringLiteral("password")), winner));
}

void TestServerAccounts::registrationOnLoggedInConnectionIsIgnored()
{
    auto client = m_fixture->loginClient(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    // A registration request on a logged-in connection gets no reply and creates no account.
    client->send(TestClient::registerRecord(QStringLiteral("carol"), QStringLiteral("carol-pw")));
    QVERIFY(client->sync());
    QVERIFY(client->inbox().isEmpty());
    QCOMPARE(m_fixture->column(QStringLiteral("carol"), QStringLiteral("username")),
             QStringLiteral("(null)"));
}

void TestServerAccounts::passwordChange_data()
{
    QTest::addColumn<QString>("namedUser");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<int>("expected");
    // Each row logs in as alice and asks to change to new-pw1; only the old password decides the
    // outcome.
    QTest::newRow("right old password") << "alice" << "alice-pw" << int(kPasswordChanged);
    QTest::newRow("wrong old password") << "alice" << "nope" << int(kPasswordOldWrong);
    // The record's userName is not looked at: the sender's own account changes.
    QTest::newRow("names another user") << "bob" << "alice-pw" << int(kPasswordChanged);
}

void TestServerAccounts::passwordChange()
{
    QFETCH(QString, namedUser);
    QFETCH(QString, oldPassword);
    QFETCH(int, expected);
    auto client = m_fixture->loginClient(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    QVERIFY(client);
    client->send(TestClient::passwordChangeRecord(namedUser, oldPassword, QStringLiteral("new-pw1")));
    PacketInfo reply;
    QVERIFY(client->nextRecord(&reply));
    QCOMPARE(reply.code(), qint32(expected));
    // The reply echoes the name given in the request, even when that is bob, while password and
    // text come back empty.
    QCOMPARE(reply.userName(), namedUser);
    QCOMPARE(reply.password(), QString());
    QCOMPARE(reply.text(), QString());
    const QString aliceStored = m_fixture->column(QStringLiteral("alice"), QStringLiteral("password"));
    // Exactly one of the new and old passwords verifies, depending on whether the change was
    // accepted.
    QCOMPARE(VerifyPassword(aliceStored, QStringLiteral("new-pw1")), expected == kPasswordChanged);
    QCOMPARE(VerifyPassword(aliceStored, QStringLiteral("alice-pw")), expected != kPasswordChanged);
    // Bob's password stays as it was, even in the row whose record names him.
    QVERIFY(VerifyPassword(m_fixture->column(QStringLiteral("bob"), QStringLiteral("password")),
                           QStringLiteral("bob-pw1")));
}

void TestServerAccounts::requestsBeforeLoginAreIgnored()
{
    // Alice's notice title is set to "Hi" so that an unauthorised notice update would show up
    // below.
    QVERIFY(m_fixture->run(UserStatements::UpdateNoticeByName,
                           {QStringLiteral("2024-01-02"), QStringLiteral("Hi"),
                            QStringLiteral("alice's"), QStringLiteral("alice")}));
    // The client held in alice is logged in as bob; it watches for anything relayed from the
    // unlogged connection.
    auto alice = m_fixture->loginClient(QStringLiteral("bob"), QStringLiteral("bob-pw1"));
    auto client = m_fixture->connectClient();
    // Password change, notice update, notice request, public chat and private chat are all sent
    // before any login.
    client->send(TestClient::passwordChangeRecord(QStringLiteral("alice"), QStringLiteral("alice-pw"), QStringLiteral("stolen")));
    client->send(TestClient::noticeUpdateRecord(QStringLiteral("alice"), QStringLiteral("x"), QStringLiteral("y")));
    client->send(TestClient::noticeRequestRecord(QStringLiteral("alice")));
    client->send(TestClient::publicChatRecord(QStringLiteral("alice"), QStringLiteral("hi")));
    client->send(TestClient::privateChatRecord(QStringLiteral("bob"), QStringLiteral("hi")));
    QVERIFY(client->sync());
    // None of the five requests gets a reply, and none is relayed to the logged-in user.
    QVERIFY(client->inbox().isEmpty());
    QVERIFY(alice->sync());
    QVERIFY(alice->inbox().isEmpty());
    QVERIFY(VerifyPassword(m_fixture->column(QStringLiteral("alice"), QStringLiteral("password")),
                           QStringLiteral("alice-pw")));
    // The notice title set above is untouched.
    QCOMPARE(m_fixture->column(QStringLiteral("alice"), QStringLiteral("noticetitle")), QStringLiteral("Hi"));
}

void TestServerAccounts::adminPasswordChange()
{
    QList<AdminPasswordResult> results;
    // ChangeAdminPassword reports through the callback, which may run later, so the results are
    // collected in a list and polled by size.
    auto change = [&](const QString &oldPassword, const QString &newPassword) {
        m_fixture->core->ChangeAdminPassword(oldPassword, newPassword,
                                             [&](AdminPasswordResult r) { results.append(r); });
    };
    change(QStringLiteral("wrong"), QStringLiteral("next-pw1"));
    // A wrong old password is reported as OldPasswordWrong and leaves the password as it was, so
    // the next call can still use adminPassword().
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 20000);
    QCOMPARE(results[0], AdminPasswordResult::OldPasswordWrong);
    change(ServerFixture::adminPassword(), QStringLiteral("next-pw1"));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, 20000);
    QCOMPARE(results[1], AdminPasswordResult::Changed);
    const QString stored = m_fixture->column(ServerFixture::adminName(), QStringLiteral("password"));
    QVERIFY(VerifyPassword(stored, QStringLiteral("next-pw1")));
    // The administrator's row keeps type "0" after the change.
    QCOMPARE(m_fixture->column(ServerFixture::adminName(), QStringLiteral("type")), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestServerAccounts)
#include "tst_serveraccounts.moc"
