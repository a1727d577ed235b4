// The online list of the main window with real clients over loopback: arrivals and departures,
// the context menu 143 and its commands (private chat target, mute and unmute, kick).
#include "CModerationMenu.h"
#include "DunmoorWindowFixture.h"

#include <QContextMenuEvent>
#include <QMenu>

// Each test builds a window fixture with registered users given as name and type (1 ordinary, 2
// muted) and connects them as loopback clients. It then checks both the window's online list and
// what each client receives.
class TestOnlineUsers : public QObject
{
    Q_OBJECT

private slots:
    void loginAddsRowAtTopAndLine();
    void contextMenuFollowsMuteState();
    void contextMenuOnlyOnRows();
    void muteAndUnmuteReachTheClient();
    void kickReachesTheClient_data();
    void kickReachesTheClient();
    void privateChatTarget();
    void commandsWithoutSelectionAsk();

private:
    // Right click on a row of the list, as the administrator would; the menu that opened.
    static QMenu *rightClick(DunmoorWindowFixture &f, const QString &name)
    {
        QTreeWidget *list = f.onlineList();
        // With an empty name, the point is near the bottom-left of the viewport, below the rows in
        // these tests, so it tests a click on no row.
        const QPoint pos = name.isEmpty()
            ? QPoint(5, list->viewport()->height() - 5)
            : list->visualItemRect(f.row(name)).center();
        // The event is sent synchronously. A non-null result needs the menu still open when
        // sendEvent returns, so the menu must be shown without a blocking loop of its own.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(list->viewport(), &event);
        // The same moderation menu is reused for every right click, which is why tests close it
        // before the next one.
        QMenu *menu = f.window->Moderation()->Menu();
        return menu->isVisible() ? menu : nullptr;
    }
    // at() expects the index to exist. Index 0 is private chat, 1 the mute toggle and 2 kick.
    static QAction *item(QMenu *menu, int index) { return menu->actions().at(index); }
};

void TestOnlineUsers::loginAddsRowAtTopAndLine()
{
    DunmoorWindowFixture f;
    QVERIFY(f.open({{QStringLiteral("bob"), 1}, {QStringLiteral("carol"), 1}}));
    QVERIFY(f.start());
    auto bob = f.login(QStringLiteral("bob"));
    QVERIFY(bob);
    auto carol = f.login(QStringLiteral("carol"));
    QVERIFY(carol);

    // The newest arrival is listed first: carol logged in after bob, yet comes first.
    QTRY_COMPARE(f.rowNames(), QStringList({QStringLiteral("carol"), QStringLiteral("bob")}));
    QCOMPARE(f.onlineList()->topLevelItem(0)->text(1), QStringLiteral("127.0.0.1"));
    QCOMPARE(f.onlineList()->topLevelItem(1)->text(1), QStringLiteral("127.0.0.1"));
    QVERIFY(f.transcript()->toPlainText().contains(QStringLiteral("系统公告：用户「bob」进入聊天室！")));
    QVERIFY(f.transcript()->toPlainText().contains(QStringLiteral("系统公告：用户「carol」进入聊天室！")));

    // A message between users shows in the transcript.
    bob->send(TestClient::publicChatRecord(QStringLiteral("bob"), QStringLiteral("hi carol")));
    // carol receiving the public chat confirms delivery before the transcript is checked.
    QVERIFY(carol->waitForCode(kPublicChat));
    QTRY_VERIFY(f.transcript()->toPlainText().contains(QStringLiteral("「bob」对所有人说")));
    QVERIFY(f.transcript()->toPlainText().contains(QStringLiteral("hi carol")));

    // Leaving removes the row and the chat target, and says so.
    f.chatTarget()->addItem(QStringLiteral("bob"));
    f.chatTarget()->setCurrentIndex(1);
    bob->close();
    QTRY_COMPARE(f.rowNames(), QStringList({QStringLiteral("carol")}));
    QVERIFY(f.transcript()->toPlainText().contains(QStringLiteral("系统公告：用户「bob」退出聊天室！")));
    QCOMPARE(f.chatTarget()->count(), 1);
    QCOMPARE(f.chatTarget()->currentText(), QStringLiteral("所有人"));
}

void TestOnlineUsers::contextMenuFollowsMuteState()
{
    DunmoorWindowFixture f;
    // Type 1 is an ordinary user and type 2 a muted one.
    QVERIFY(f.openOnline({{QStringLiteral("bob"), 1}, {QStringLiteral("muted"), 2}}));

    QMenu *menu = rightClick(f, QStringLiteral("bob"));
    QVERIFY(menu);
    QCOMPARE(item(menu, 0)->text(), QStringLiteral("与其私聊(&S)"));
    QCOMPARE(item(menu, 1)->text(), QStringLiteral("禁止发言(&X)"));
    QCOMPARE(item(menu, 2)->text(), QStringLiteral("踢出此人(&T)"));
    menu->close();

    menu = rightClick(f, QStringLiteral("muted"));
    QVERIFY(menu);
    // For a muted user, the middle item offers unmute and carries the command name cmd32793.
    QCOMPARE(item(menu, 1)->text(), QStringLiteral("取消禁言(&T)"));
    QCOMPARE(item(menu, 1)->objectName(), QStringLiteral("cmd32793"));
    menu->close();
}

void TestOnlineUsers::contextMenuOnlyOnRows()
{
    DunmoorWindowFixture f;
    QVERIFY(f.openOnline({{QStringLiteral("bob"), 1}}));
    // A right click away from the rows opens no menu.
    QVERIFY(!rightClick(f, QString()));
}

void TestOnlineUsers::muteAndUnmuteReachTheClient()
{
    DunmoorWindowFixture f;
    QVERIFY(f.openOnline({{QStringLiteral("bob"), 1}}));
    TestClient *bob = f.client(QStringLiteral("bob"));

    QMenu *menu = rightClick(f, QStringLiteral("bob"));
    QVERIFY(menu);
    item(menu, 1)->trigger();
    PacketInfo record;
    // The mute packet carries the user's new type as text, "2" for muted, and the database row
    // changes to the same value.
    QVERIFY(bob->waitForCode(kMuteChanged, &record));
    QCOMPARE(record.text(), QStringLiteral("2"));
    QCOMPARE(f.server.column(QStringLiteral("bob"), QStringLiteral("type")), QStringLiteral("2"));
    menu->close();

    // Now muted: the menu offers the way back.
    menu = rightClick(f, QStringLiteral("bob"));
    QVERIFY(menu);
    QCOMPARE(item(menu, 1)->text(), QStringLiteral("取消禁言(&T)"));
    item(menu, 1)->trigger();
    QVERIFY(bob->waitForCode(kMuteChanged, &record));
    // Unmuting sends "1" and restores type 1, and the menu goes back to offering a mute.
    QCOMPARE(record.text(), QStringLiteral("1"));
    QCOMPARE(f.server.column(QStringLiteral("bob"), QStringLiteral("type")), QStringLiteral("1"));
    menu->close();
    menu = rightClick(f, QStringLiteral("bob"));
    QCOMPARE(item(menu, 1)->text(), QStringLiteral("禁止发言(&X)"));
    menu->close();
}

void TestOnlineUsers::kickReachesTheClient_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestOnlineUsers::kickReachesTheClient()
{
    QFETCH(bool, confirmed);
    DunmoorWindowFixture f;
    QVERIFY(f.openOnline({{QStringLiteral("bob"), 1}, {QStringLiteral("carol"), 1}}));
    TestClient *bob = f.client(QStringLiteral("bob"));
    TestClient *carol = f.client(QStringLiteral("carol"));

    QMenu *menu = rightClick(f, QStringLiteral("bob"));
    QVERIFY(menu);
    // The kick asks first, and the queued answer decides it.
    f.boxes.answers = {confirmed ? QMessageBox::Ok : QMessageBox::Cancel};
    item(menu, 2)->trigger();
    QCOMPARE(f.boxes.requests.size(), 1);
    QCOMPARE(f.boxes.requests.first().text, QStringLiteral("是否确定要踢出该用户？"));
    QCOMPARE(f.boxes.requests.first().caption, QStringLiteral("提示信息"));

    if (!confirmed) {
        // Syncing both clients makes sure nothing is still on the way before bob's inbox is
        // checked.
        QVERIFY(carol->sync());
        QVERIFY(bob->sync());
        QVERIFY(!bob->inboxCodes().contains(kKicked));
        QCOMPARE(f.rowNames(), QStringList({QStringLiteral("carol"), QStringLiteral("bob")}));
        return;
    }
    // On confirm the row disappears at once, before bob has even been told.
    QCOMPARE(f.rowNames(), QStringList({QStringLiteral("carol")}));
    QVERIFY(bob->waitForCode(kKicked));
    QVERIFY(bob->waitForDisconnected());
    PacketInfo left;
    // Other clients learn of the departure, with bob's name.
    QVERIFY(carol->waitForCode(kUserLeft, &left));
    QCOMPARE(left.userName(), QStringLiteral("bob"));
    QTRY_VERIFY(f.transcript()->toPlainText().contains(QStringLiteral("系统公告：用户「bob」退出聊天室！")));
    QCOMPARE(f.rowNames(), QStringList({QStringLiteral("carol")}));
}

void TestOnlineUsers::privateChatTarget()
{
    DunmoorWindowFixture f;
    QVERIFY(f.openOnline({{QStringLiteral("bob"), 1}}));
    TestClient *bob = f.client(QStringLiteral("bob"));

    // Choosing private chat twice must not add bob twice: the target box holds everyone plus bob,
    // 2 entries in all.
    for (int twice = 0; twice < 2; ++twice) {
        QMenu *menu = rightClick(f, QStringLiteral("bob"));
        QVERIFY(menu);
        item(menu, 0)->trigger();
        menu->close();
    }
    QCOMPARE(f.chatTarget()->count(), 2);
    QCOMPARE(f.chatTarget()->currentText(), QStringLiteral("bob"));

    f.input()->setPlainText(QStringLiteral("just you"));
    QTest::mouseClick(f.control<QPushButton>(1012), Qt::LeftButton);
    PacketInfo record;
    // With bob as target, the message reaches him as a private chat from admin and is shown as a
    // whisper.
    QVERIFY(bob->waitForCode(kPrivateChat, &record));
    QCOMPARE(record.userName(), QStringLiteral("admin"));
    QCOMPARE(record.text(), QStringLiteral("just you"));
    QTRY_VERIFY(f.transcript()->toPlainText().contains(QStringLiteral("你悄悄的对「bob」说")));
}

void TestOnlineUsers::commandsWithoutSelectionAsk()
{
    DunmoorWindowFixture f;
    QVERIFY(f.open());
    CModerationMenu *moderation = f.window->Moderation();
    // Called directly with no row selected, both commands ask for a user to be chosen instead of
    // acting. The target box keeps only its first entry.
    moderation->OnPrivateChat();
    moderation->OnToggleMute();
    QCOMPARE(f.boxes.requests.size(), 2);
    for (const MessageBoxRequest &request : f.boxes.requests) {
        QCOMPARE(request.text, QStringLiteral("请先选择用户！"));
        QCOMPARE(request.caption, QStringLiteral("提示信息"));
    }
    QCOMPARE(f.chatTarget()->count(), 1);
}

// Qt Test's main() for this class. The .moc include is needed for the Q_OBJECT class declared in
// this file.
QTEST_MAIN(TestOnlineUsers)
#include "tst_online_users.moc"
