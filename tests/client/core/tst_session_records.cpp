/*
 * Tests how CKestwickSession reacts to records arriving from the server. SessionFixture opens a
 * logged-in session against a FakeServer and exposes the shared state (f.state), the session, and
 * spies on its output signals (chats, lines, boxes, alerts, ended). Each test builds the records
 * it needs with FakeServer::Record or SessionFixture::Chat, hands them over with Deliver or
 * SendRaw, and then inspects the models and spies. The cases cover the online list, how chat is
 * shown under shields, mute state, answers to earlier requests, notices, users leaving, the ways a
 * connection ends, records buffered before Start or split in two, and unknown codes.
 */
#include "SessionFixture.h"

#include <QTest>

using SendResult = CKestwickSession::SendResult;

namespace {
// Header colours: kGreen for the user's own messages and kBlue for senders in the online list.
// kRed is for senders not in the list, and also for system and mute lines.
constexpr quint32 kGreen = 0x408000;
constexpr quint32 kBlue = 0xFE6E00;
constexpr quint32 kRed = 0x0000FF;
}

class TestSessionRecords : public QObject
{
    Q_OBJECT

private slots:
    void onlineListBuiltFromLoginReply();
    void publicChat_data();
    void publicChat();
    void privateChat_data();
    void privateChat();
    void liftingAShieldShowsTheNextMessage();
    void muteState_data();
    void muteState();
    void arrivalRebuildsListKeepsOwnMute();
    void answersToRequests_data();
    void answersToRequests();
    void noticeList_data();
    void noticeList();
    void systemNoticeAndNoticeContent();
    void userLeft_data();
    void userLeft();
    void connectionEnds_data();
    void connectionEnds();
    void recordsBeforeStartAndSplitRecords();
    void unknownCodesAreIgnored();
};

// In the list "alice, bob ,,bobby,tail" each name is trimmed and empty pieces are dropped. Only
// pieces followed by a comma count, so "tail" is lost and three names remain. The third argument 1
// opens the session muted, which gives the own entry the blocked icon.
void TestSessionRecords::onlineListBuiltFromLoginReply()
{
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice, bob ,,bobby,tail"), 1));
    COnlineUserModel *users = f.session->OnlineUsers();
    QCOMPARE(users->Names(), (QStringList{"alice", "bob", "bobby"}));
    QCOMPARE(users->IconAt(0), COnlineUserModel::kBlockedIcon); // own entry, muted
    QCOMPARE(users->IconAt(1), COnlineUserModel::kNormalIcon);
    QCOMPARE(users->index(0).data(COnlineUserModel::IsOwnEntryRole).toBool(), true);
    QCOMPARE(users->index(0).data(COnlineUserModel::IsShieldedRole).toBool(), false);
    // The raw user list in the shared state is cleared once the model has been built from it.
    QCOMPARE(f.state.m_strUserList, QString()); // consumed
}

// An empty header means the message is dropped. The colour depends on the sender: the user
// themself, a name in the online list, or anyone else. Shields match whole names, so shielding bob
// still shows bobby.
void TestSessionRecords::publicChat_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("shieldBob");
    QTest::addColumn<QString>("header"); // empty: dropped
    QTest::addColumn<quint32>("color");

    QTest::newRow("own message") << "alice" << false << "你对所有人说" << kGreen;
    QTest::newRow("online user") << "bob" << false << "「bob」对所有人说" << kBlue;
    QTest::newRow("unknown sender") << "admin" << false << "「admin」对所有人说" << kRed;
    QTest::newRow("shielded sender") << "bob" << true << "" << quint32(0);
    QTest::newRow("prefix of a shielded name") << "bobby" << true << "「bobby」对所有人说" << kBlue;
}

void TestSessionRecords::publicChat()
{
    QFETCH(QString, sender);
    QFETCH(bool, shieldBob);
    QFETCH(QString, header);
    QFETCH(quint32, color);

    SessionFixture f;
    // The trailing comma keeps "bobby", since the last name must be followed by a comma to count.
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,bob,bobby,")));
    if (shieldBob)
        QVERIFY(f.session->OnlineUsers()->ToggleShield(1));
    // The braces in the text must reach the display unchanged.
    QVERIFY(f.Deliver(SessionFixture::Chat(kPublicChat, sender, QStringLiteral("hi {3}"))));

    if (header.isEmpty()) {
        QCOMPARE(f.chats->size(), 0);
        return;
    }
    QCOMPARE(f.chats->size(), 1);
    const QList<QVariant> shown = f.chats->first();
    QCOMPARE(shown.at(0).toString(), header);
    QCOMPARE(shown.at(1).value<quint32>(), color);
    QCOMPARE(shown.at(2).toString(), QStringLiteral("hi {3}"));
    const ChatFont font = shown.at(3).value<ChatFont>();
    QCOMPARE(font.faceName, QStringLiteral("楷体"));
    QCOMPARE(font.pointSize, 14);
    QVERIFY(font.bold);
    QCOMPARE(font.color, quint32(0x00FF00));
    // Public chat never raises an alert, unlike a private message from someone else.
    QCOMPARE(f.alerts->size(), 0);
}

// A user name starting with a comma marks the user's own private message coming back from the
// server. Its header names the recipient and it is shown even when that recipient is shielded.
// Private messages from others raise an alert, except from a shielded sender, who is neither shown
// nor alerted.
void TestSessionRecords::privateChat_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<bool>("shieldBob");
    QTest::addColumn<QString>("header");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<bool>("alert");

    QTest::newRow("own message back") << ",bob" << false << "你悄悄的对「bob」说" << kGreen << false;
    QTest::newRow("own message to a shielded user") << ",bob" << true << "你悄悄的对「bob」说"
                                                    << kGreen << false;
    QTest::newRow("online sender") << "bob" << false << "「bob」悄悄的对你说" << kBlue << true;
    QTest::newRow("unknown sender") << "admin" << false << "「admin」悄悄的对你说" << kRed << true;
    QTest::newRow("shielded sender") << "bob" << true << "" << quint32(0) << false;
}

void TestSessionRecords::privateChat()
{
    QFETCH(QString, userName);
    QFETCH(bool, shieldBob);
    QFETCH(QString, header);
    QFETCH(quint32, color);
    QFETCH(bool, alert);

    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,bob,")));
    if (shieldBob)
        QVERIFY(f.session->OnlineUsers()->ToggleShield(1));
    QVERIFY(f.Deliver(SessionFixture::Chat(kPrivateChat, userName, QStringLiteral("psst"))));

    // Alerts are checked before the early return so that the shielded row also proves no alert was
    // raised.
    QCOMPARE(f.alerts->size(), alert ? 1 : 0);
    if (header.isEmpty()) {
        QCOMPARE(f.chats->size(), 0);
        return;
    }
    QCOMPARE(f.chats->size(), 1);
    QCOMPARE(f.chats->first().at(0).toString(), header);
    QCOMPARE(f.chats->first().at(1).value<quint32>(), color);
    QCOMPARE(f.chats->first().at(2).toString(), QStringLiteral("psst"));
}

// ToggleShield refuses row 0, the own entry, and toggling bob twice lifts the shield. Message "1"
// falls while bob is shielded, so the only chat shown is "2".
void TestSessionRecords::liftingAShieldShowsTheNextMessage()
{
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,bob,")));
    COnlineUserModel *users = f.session->OnlineUsers();
    QVERIFY(!users->ToggleShield(0)); // never the own entry
    QVERIFY(users->ToggleShield(1));
    QVERIFY(users->index(1).data(COnlineUserModel::IsShieldedRole).toBool());
    QVERIFY(f.Deliver(SessionFixture::Chat(kPublicChat, QStringLiteral("bob"), QStringLiteral("1"))));
    QVERIFY(users->ToggleShield(1));
    QVERIFY(f.Deliver(SessionFixture::Chat(kPublicChat, QStringLiteral("bob"), QStringLiteral("2"))));
    QCOMPARE(f.chats->size(), 1);
    QCOMPARE(f.chats->first().at(2).toString(), QStringLiteral("2"));
}

// Digit "2" mutes and "1" unmutes. A red line and one muteChanged signal appear only when the
// state actually changes. With no own entry in the list the state stays 0 and nothing is shown.
void TestSessionRecords::muteState_data()
{
    QTest::addColumn<QString>("userList");
    QTest::addColumn<int>("startMuted");
    QTest::addColumn<QString>("digit");
    QTest::addColumn<int>("endMuted");
    QTest::addColumn<QString>("line"); // empty: nothing shown

    QTest::newRow("muted") << "alice,bob," << 0 << "2" << 1 << "很抱歉，您已被禁止发言！";
    QTest::newRow("unmuted") << "alice,bob," << 1 << "1" << 0
                             << "您已被允许发言，请遵守网络文明用语！";
    QTest::newRow("muted again: no change") << "alice,bob," << 1 << "2" << 1 << "";
    QTest::newRow("unmuted again: no change") << "alice,bob," << 0 << "1" << 0 << "";
    QTest::newRow("no own entry") << "bob," << 0 << "2" << 0 << "";
}

void TestSessionRecords::muteState()
{
    QFETCH(QString, userList);
    QFETCH(int, startMuted);
    QFETCH(QString, digit);
    QFETCH(int, endMuted);
    QFETCH(QString, line);

    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), userList, startMuted));
    QSignalSpy muteChanged(f.session.get(), &CKestwickSession::muteChanged);
    QVERIFY(f.Deliver(FakeServer::Record(kMuteChanged, QString(), digit)));

    QCOMPARE(f.state.m_nMuted, endMuted);
    QCOMPARE(muteChanged.size(), line.isEmpty() ? 0 : 1);
    if (line.isEmpty()) {
        QCOMPARE(f.lines->size(), 0);
        return;
    }
    QCOMPARE(f.lines->size(), 1);
    QCOMPARE(f.lines->first().at(0).toString(), line);
    QCOMPARE(f.lines->first().at(1).value<quint32>(), kRed);
    // The own entry's icon follows the state.
    QCOMPARE(f.session->OnlineUsers()->IconAt(0), endMuted ? 1 : 0);
}

// A login-accepted record for another user (carol) carries the full list and rebuilds the online
// model. The own mute icon survives the rebuild, bob's shield does not, the current chat target is
// left alone, and a red arrival line is shown.
void TestSessionRecords::arrivalRebuildsListKeepsOwnMute()
{
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,bob,"), 1));
    COnlineUserModel *users = f.session->OnlineUsers();
    QVERIFY(users->ToggleShield(1));
    f.session->ChatTargets()->SelectOrAppend(QStringLiteral("bob"));

    PacketInfo arrival = FakeServer::Record(kLoginAccepted, QStringLiteral("carol"),
                                            QStringLiteral("alice,bob,carol,"));
    QVERIFY(f.Deliver(arrival));
    QCOMPARE(users->Names(), (QStringList{"alice", "bob", "carol"}));
    QCOMPARE(users->IconAt(0), COnlineUserModel::kBlockedIcon); // still muted
    QCOMPARE(users->IconAt(1), COnlineUserModel::kNormalIcon);  // the shield is gone
    QCOMPARE(f.lines->last().at(0).toString(), QStringLiteral("系统公告：用户「carol」进入聊天室"));
    QCOMPARE(f.lines->last().at(1).value<quint32>(), kRed);
    QCOMPARE(f.session->ChatTargets()->CurrentTarget(), QStringLiteral("bob")); // untouched

    // The unmute after the rebuild takes effect: the user can send again.
    QVERIFY(f.Deliver(FakeServer::Record(kMuteChanged, QString(), QStringLiteral("1"))));
    QCOMPARE(f.state.m_nMuted, 0);
    // Index 0 of the chat targets is the everyone entry, so the message goes out as public chat.
    f.session->ChatTargets()->SetCurrentIndex(0);
    QCOMPARE(f.session->SendChatMessage(QStringLiteral("back"), ChatFont()), SendResult::Sent);
    QVERIFY(f.server.WaitForRecords(1));
    QCOMPARE(f.server.Received().first().code(), qint32(kPublicChat));
}

// Each answer code opens exactly one message box with its own caption, text and icon, and the
// connection stays up. A successful password change also emits passwordChanged, and a successful
// notice update emits noticeUpdated; both fire before messageBox.
void TestSessionRecords::answersToRequests_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<AlertIcon>("icon");
    QTest::addColumn<bool>("passwordPageReset");
    QTest::addColumn<bool>("noticePageTold");

    QTest::newRow("11") << int(kPasswordChanged) << "成功提示" << "您的密码修改成功！"
                        << AlertIcon::Information << true << false;
    QTest::newRow("12") << int(kPasswordOldWrong) << "错误提示" << "您输入的旧密码错误！"
                        << AlertIcon::Error << false << false;
    QTest::newRow("13") << int(kPasswordNotSaved) << "错误提示" << "您的密码修改失败！"
                        << AlertIcon::Error << false << false;
    QTest::newRow("15") << int(kNoticeUpdated) << "成功信息" << "您的个人公告更新成功!"
                        << AlertIcon::Information << false << true;
    QTest::newRow("16") << int(kNoticeNotUpdated) << "失败信息" << "您的个人公告更新失败!"
                        << AlertIcon::Error << false << false;
}

void TestSessionRecords::answersToRequests()
{
    QFETCH(int, code);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(AlertIcon, icon);
    QFETCH(bool, passwordPageReset);
    QFETCH(bool, noticePageTold);

    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    // The page hears before the box opens.
    QStringList order;
    // Both page signals append "page" to the same list, so one order check covers either of them.
    connect(f.session.get(), &CKestwickSession::passwordChanged, [&]() { order << "page"; });
    connect(f.session.get(), &CKestwickSession::noticeUpdated, [&]() { order << "page"; });
    connect(f.session.get(), &CKestwickSession::messageBox, [&]() { order << "box"; });
    QVERIFY(f.Deliver(FakeServer::Record(code, QStringLiteral("alice"))));

    QCOMPARE(f.boxes->size(), 1);
    QCOMPARE(f.boxes->first().at(0).toString(), caption);
    QCOMPARE(f.boxes->first().at(1).toString(), text);
    QCOMPARE(f.boxes->first().at(2).value<AlertIcon>(), icon);
    const bool pageTold = passwordPageReset || noticePageTold;
    QCOMPARE(order, pageTold ? QStringList({"page", "box"}) : QStringList({"box"}));
    QVERIFY(f.session->IsConnected());
}

// Notice entries end in "/#" and hold date, name and title. Only the first two commas split an
// entry, so a title may contain commas. An entry named "alice" sets the own title and leaves the
// content alone. With no own entry, both the own title and the content become empty.
void TestSessionRecords::noticeList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("ownTitle");
    QTest::addColumn<QString>("ownContent");

    QTest::newRow("commas in a title")
        << "2011-01-15,alice,Hi, all/#2011-01-16,bob,News/#" << QStringList{"Hi, all", "News"}
        << "Hi, all" << "my content";
    QTest::newRow("own notice absent") << "2011-01-16,bob,News/#" << QStringList{"News"} << ""
                                       << "";
    QTest::newRow("empty list") << "" << QStringList{} << "" << "";
}

void TestSessionRecords::noticeList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, titles);
    QFETCH(QString, ownTitle);
    QFETCH(QString, ownContent);

    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    f.state.m_strNoticeTitle = QStringLiteral("old title");
    f.state.m_strNoticeContent = QStringLiteral("my content");
    // A full list with the own notice first, so an empty one must really empty the model.
    QVERIFY(f.Deliver(FakeServer::Record(
        kNoticeList, QString(), QStringLiteral("2011-01-01,carol,x/#2011-01-02,alice,old title/#"))));
    // Since the own notice was present, the content set beforehand is kept.
    QCOMPARE(f.state.m_strNoticeContent, QStringLiteral("my content"));
    QVERIFY(f.Deliver(FakeServer::Record(kNoticeList, QString(), text)));

    CNoticeListModel *notices = f.session->Notices();
    QCOMPARE(notices->rowCount(), titles.size());
    for (int row = 0; row < titles.size(); ++row)
        QCOMPARE(notices->index(row, CNoticeListModel::TitleColumn).data().toString(), titles.at(row));
    // The date column of the first row is the first ten characters of the text, which is that
    // entry's date.
    if (!titles.isEmpty())
        QCOMPARE(notices->index(0, CNoticeListModel::DateColumn).data().toString(),
                 text.left(10));
    QCOMPARE(f.state.m_strNoticeTitle, ownTitle);
    QCOMPARE(f.state.m_strNoticeContent, ownContent);
}

void TestSessionRecords::systemNoticeAndNoticeContent()
{
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    QSignalSpy systemNotice(f.session.get(), &CKestwickSession::systemNoticeChanged);
    QSignalSpy content(f.session.get(), &CKestwickSession::noticeContentReceived);
    PacketInfo notice = FakeServer::Record(kSystemNotice);
    notice.setTitle(QStringLiteral("今晚维护"));
    // Two records handed over in one delivery are both acted on. The system notice signal carries
    // the title, and the content signal carries the user name and the text.
    QVERIFY(f.Deliver({notice, FakeServer::Record(kNoticeContent, QStringLiteral("bob"),
                                                  QStringLiteral("bob's words"))}));
    QCOMPARE(systemNotice.first().at(0).toString(), QStringLiteral("今晚维护"));
    QCOMPARE(content.size(), 1);
    QCOMPARE(content.first().at(0).toString(), QStringLiteral("bob"));
    QCOMPARE(content.first().at(1).toString(), QStringLiteral("bob's words"));
}

// The leaving name is trimmed and removed by exact match from the online list and the chat
// targets, so bobby stays. If the removed name was selected, the selection goes back to the
// everyone entry. A name that is not a chat target removes nothing from the targets.
void TestSessionRecords::userLeft_data()
{
    QTest::addColumn<QString>("leaving");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("online");
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<QString>("selectedAfter");

    const QString everyone = QStringLiteral("所有人");
    QTest::newRow("bob selected leaves") << "bob" << "bob" << QStringList{"alice", "bobby"}
                                         << QStringList{everyone, "bobby"} << everyone;
    QTest::newRow("bob leaves, bobby selected") << "bob" << "bobby" << QStringList{"alice", "bobby"}
                                                << QStringList{everyone, "bobby"} << "bobby";
    QTest::newRow("blanks around the name") << " bob " << everyone
                                            << QStringList{"alice", "bobby"}
                                            << QStringList{everyone, "bobby"} << everyone;
    QTest::newRow("not a chat target") << "carol" << "bob" << QStringList{"alice", "bob", "bobby"}
                                       << QStringList{everyone, "bobby", "bob"} << "bob";
}

void TestSessionRecords::userLeft()
{
    QFETCH(QString, leaving);
    QFETCH(QString, selected);
    QFETCH(QStringList, online);
    QFETCH(QStringList, targets);
    QFETCH(QString, selectedAfter);

    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,bob,bobby,")));
    CChatTargetList *chatTargets = f.session->ChatTargets();
    // These calls leave the targets as everyone, bobby, bob. Selecting a name that is already
    // listed selects it without appending it again.
    chatTargets->SelectOrAppend(QStringLiteral("bobby"));
    chatTargets->SelectOrAppend(QStringLiteral("bob"));
    chatTargets->SelectOrAppend(selected);
    QVERIFY(f.Deliver(FakeServer::Record(kUserLeft, leaving)));

    QCOMPARE(f.session->OnlineUsers()->Names(), online);
    QCOMPARE(chatTargets->Entries(), targets);
    QCOMPARE(chatTargets->CurrentTarget(), selectedAfter);
    QCOMPARE(f.lines->size(), 1);
    // The leave line shows the trimmed name.
    QCOMPARE(f.lines->first().at(0).toString(),
             QStringLiteral("系统公告：用户「%1」退出聊天室").arg(leaving.trimmed()));
}

// Kick and account deletion each end the session with a warning. When the server simply closes the
// connection, the session ends with an error instead.
void TestSessionRecords::connectionEnds_data()
{
    QTest::addColumn<int>("code"); // -1: the server closes the connection
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<AlertIcon>("icon");

    QTest::newRow("20 kicked") << int(kKicked) << "退出信息"
                               << "很抱歉，您被管理员踢下线了！\n\n确定后退出程序。"
                               << AlertIcon::Warning;
    QTest::newRow("21 deleted") << int(kAccountDeleted) << "退出信息"
                                << "很抱歉，您的账号被管理员删除了！\n\n确定后退出程序。"
                                << AlertIcon::Warning;
    QTest::newRow("server closed") << -1 << "提示信息" << "服务器已关闭，您必须重新登录！"
                                   << AlertIcon::Error;
}

void TestSessionRecords::connectionEnds()
{
    QFETCH(int, code);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(AlertIcon, icon);

    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,bob,")));
    if (code >= 0) {
        // Nothing after the farewell is handled, even when it is already there.
        f.server.SendRaw(FakeServer::Record(code).bytes()
                         + SessionFixture::Chat(kPublicChat, QStringLiteral("bob"),
                                                QStringLiteral("late")).bytes());
    } else {
        // This chat arrives before the close, so it must still be shown.
        f.server.SendRaw(SessionFixture::Chat(kPublicChat, QStringLiteral("bob"),
                                              QStringLiteral("last words")).bytes());
        f.server.CloseClient();
    }
    // The session ends only once, reported through a single ended signal carrying caption, text
    // and icon.
    QVERIFY(f.ended->wait(FakeServer::kWaitMs));
    QCOMPARE(f.ended->size(), 1);
    QCOMPARE(f.ended->first().at(0).toString(), caption);
    QCOMPARE(f.ended->first().at(1).toString(), text);
    QCOMPARE(f.ended->first().at(2).value<AlertIcon>(), icon);
    // After the end the socket in the shared state is cleared, so the session counts as
    // disconnected.
    QCOMPARE(f.state.m_sock, nullptr);
    QVERIFY(!f.session->IsConnected());
    // What came before a close is still shown; what came after a farewell is not.
    QCOMPARE(f.chats->size(), code >= 0 ? 0 : 1);
    // After a farewell record the client itself drops the connection.
    if (code >= 0)
        QVERIFY(f.server.WaitForClientGone());
    // Sending after the end fails rather than queuing.
    QCOMPARE(f.session->SendChatMessage(QStringLiteral("x"), ChatFont()), SendResult::SendFailed);
}

// Passing false as the last argument opens the session without calling Start. A record that
// arrives then waits unread in the socket (bytesAvailable equals one PacketInfo::kSize) until
// Start reads it.
void TestSessionRecords::recordsBeforeStartAndSplitRecords()
{
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,"), 0, false));
    QSignalSpy systemNotice(f.session.get(), &CKestwickSession::systemNoticeChanged);
    // Sent right after the login reply, before the window is ready.
    const QByteArray notices =
        FakeServer::Record(kNoticeList, QString(), QStringLiteral("2011-01-15,alice,T/#")).bytes();
    f.server.SendRaw(notices);
    QVERIFY(QTest::qWaitFor([&]() { return f.state.m_sock->bytesAvailable() == PacketInfo::kSize; },
                            FakeServer::kWaitMs));
    QCOMPARE(f.session->Notices()->rowCount(), 0);
    f.session->Start();
    QVERIFY(QTest::qWaitFor([&]() { return f.session->Notices()->rowCount() == 1; },
                            FakeServer::kWaitMs));

    // A record in two pieces is acted on once, after the second.
    PacketInfo notice = FakeServer::Record(kSystemNotice);
    notice.setTitle(QStringLiteral("split"));
    // Only the first 5000 bytes are sent, so no system notice may fire until the remainder
    // arrives.
    f.server.SendRaw(notice.bytes().left(5000));
    QCOMPARE(systemNotice.size(), 0);
    f.server.SendRaw(notice.bytes().mid(5000));
    QVERIFY(systemNotice.wait(FakeServer::kWaitMs));
    QCOMPARE(systemNotice.size(), 1);
    // The system notice leaves the own notice title, taken from the earlier list, unchanged.
    QCOMPARE(f.state.m_strNoticeTitle, QStringLiteral("T"));
}

void TestSessionRecords::unknownCodesAreIgnored()
{
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    // Codes 22 and 99, and a register reply arriving mid-session, all produce no output and leave
    // the connection up.
    QVERIFY(f.Deliver({FakeServer::Record(22), FakeServer::Record(kRegisterOk),
                       FakeServer::Record(99)}));
    QCOMPARE(f.lines->size() + f.chats->size() + f.boxes->size() + f.ended->size(), 0);
    QVERIFY(f.session->IsConnected());
}

QTEST_GUILESS_MAIN(TestSessionRecords)
#include "tst_session_records.moc"
