// Dunmoor's main window: start and stop with the port checks, the administrator's message,
// closing and hiding, resizing, menu 133 and the single running instance.
#include "CAnchorLayout.h"
#include "CServerTrayIcon.h"
#include "CSingleInstance.h"
#include "DunmoorWindowFixture.h"
#include "ServerMessageBoxes.h"

#include "db/DbErrorNotifier.h"

#include <QAbstractButton>
#include <QMenuBar>

#include "CAdvancedPropertySheet.h"
#include "pages/CDunmoorSettingsSheet.h"

// Each test builds its own window fixture. open() shows the main window and start() starts the
// server. boxes records message boxes and takes queued answers, and server.core reports the server
// state. Controls are reached by their numeric ids.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controlsAndTexts();
    void startPorts_data();
    void startPorts();
    void portTypedTooLargeIsReplacedAtOnce();
    void stopAsksFirstAndChecksThePort();
    void sendChecks();
    void adminMessageWithoutClientsIsOnlyShown();
    void adminMessageReachesClientsInTheBarsFont();
    void closingRules_data();
    void closingRules();
    void resizeFollowsTheAnchorTable();
    void secondStartRaisesTheRunningWindow();
    void networkBoxesDoNotPileUp();
    void sheetResultsApplyOnlyAfterOk_data();
    void sheetResultsApplyOnlyAfterOk();
};

void TestMainWindow::initTestCase()
{
    // Runs once before all tests. With the C locale as default, anything the window formats
    // through the default QLocale comes out the same on every machine.
    QLocale::setDefault(QLocale::c());
}

void TestMainWindow::controlsAndTexts()
{
    DunmoorWindowFixture f;
    QVERIFY(f.open());
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Brellow局域网聊天_服务器版"));
    QCOMPARE(f.startButton()->text(), QStringLiteral("开启服务器"));
    QCOMPARE(f.status(), QStringLiteral("服务器未开启！"));
    QCOMPARE(f.chatTarget()->currentText(), QStringLiteral("所有人"));
    QCOMPARE(f.portEdit()->text(), QStringLiteral("2256"));
    // Control 1003 shows the loopback address at start.
    QCOMPARE(f.control<QLineEdit>(1003)->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(f.onlineList()->headerItem()->text(0), QStringLiteral("用户名"));
    QCOMPARE(f.onlineList()->headerItem()->text(1), QStringLiteral("登录IP地址"));
    const QList<QPair<int, QString>> tips = {{1014, "选择聊天对象"}, {1015, "选择表情"},
                                             {1016, "字体名称"}, {1017, "字体大小"},
                                             {1018, "加粗"}, {1019, "倾斜"},
                                             {1020, "下划线"}, {1021, "颜色"}};
    for (const auto &tip : tips) {
        QWidget *control = f.control(tip.first);
        QVERIFY2(control, qPrintable(QString::number(tip.first)));
        QCOMPARE(control->toolTip(), tip.second);
    }
    // These buttons have a fixed size of 25 by 23.
    for (int id : {1015, 1018, 1019, 1020, 1021})
        QCOMPARE(f.control(id)->size(), QSize(25, 23));
    // Controls 1001 and 1004 exist but have zero size. 1001 still serves as the anchor of the
    // empty-message balloon in sendChecks.
    for (int id : {1001, 1004})
        QCOMPARE(f.control(id)->size(), QSize(0, 0));
    // Menu 133 with its seven commands.
    QStringList commands;
    // findChildren searches recursively, so actions inside the menus are found too. Only names
    // starting with "cmd" count, and sorting makes the check independent of creation order.
    for (QAction *action : f.window->MenuBar()->findChildren<QAction *>()) {
        if (action->objectName().startsWith(QLatin1String("cmd")))
            commands << action->objectName() + QLatin1Char('=') + action->text();
    }
    commands.sort();
    QCOMPARE(commands, QStringList({"cmd32774=关于(&A)", "cmd32776=公告管理(&E)",
                                    "cmd32777=密码修改(&X)", "cmd32778=用户管理(&P)",
                                    "cmd32796=系统设置(&S)", "cmd32798=信息过滤(&F)",
                                    "cmd32800=系统公告(&N)"}));
}

void TestMainWindow::startPorts_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("starts");
    // The rows sit on both edges of the accepted range: 1023 just below, 1024 and 65535 inside. An
    // empty field is refused like an out-of-range number.
    QTest::newRow("1023") << QStringLiteral("1023") << false;
    QTest::newRow("1024") << QStringLiteral("1024") << true;
    QTest::newRow("65535") << QStringLiteral("65535") << true;
    QTest::newRow("empty") << QString() << false;
}

void TestMainWindow::startPorts()
{
    QFETCH(QString, port);
    QFETCH(bool, starts);
    DunmoorWindowFixture f;
    QVERIFY(f.open());
    f.pressStart(port);

    QCOMPARE(f.server.core->IsRunning(), starts);
    if (!starts) {
        CBalloonTip *tip = CBalloonTip::Current();
        QVERIFY(tip);
        QCOMPARE(tip->Anchor(), f.portEdit());
        QCOMPARE(tip->Title(), QStringLiteral("端口"));
        QCOMPARE(tip->Text(), QStringLiteral("端口只能在1024~65535之间"));
        QCOMPARE(tip->IconNumber(), 5);
        // A refused port is replaced in the field by 65535, even when it was too small or empty.
        // For example, "1023" ends up as "65535".
        QCOMPARE(f.portEdit()->text(), QStringLiteral("65535"));
        QCOMPARE(f.startButton()->text(), QStringLiteral("开启服务器"));
        QCOMPARE(f.status(), QStringLiteral("服务器未开启！"));
        return;
    }
    // The running port is the parsed text, so "1024" gives 1024.
    QCOMPARE(f.server.core->ServerPort(), port.toUShort());
    QCOMPARE(f.startButton()->text(), QStringLiteral("关闭服务器"));
    QCOMPARE(f.status(), QStringLiteral("服务器已启动！"));
    // The tray menu's start/stop action changes its text together with the button.
    QCOMPARE(f.window->TrayIcon()->StartStopAction()->text(), QStringLiteral("关闭服务器"));
    QVERIFY(f.transcript()->toPlainText().contains(QStringLiteral("系统消息：服务器启动成功！")));
    // The chosen port is saved to ini/s_ip.ini as a port= line.
    QVERIFY(f.server.scratch.readText(QStringLiteral("ini/s_ip.ini")).contains(QStringLiteral("port=") + port));
    // A client can reach it.
    TestClient client;
    // A loopback client connecting shows the port is really listening.
    QVERIFY(client.connectTo(port.toUShort()));
}

void TestMainWindow::portTypedTooLargeIsReplacedAtOnce()
{
    DunmoorWindowFixture f;
    QVERIFY(f.open());
    QLineEdit *port = f.portEdit();
    port->clear();
    port->setFocus();
    // 7000 is in range, so it stays as typed and no balloon appears.
    QTest::keyClicks(port, QStringLiteral("7000"));
    QCOMPARE(port->text(), QStringLiteral("7000"));
    QVERIFY(!CBalloonTip::Current());
    // One more digit makes 70000, which is over 65535. The field is replaced at once while typing,
    // without pressing start, and the server stays stopped.
    QTest::keyClicks(port, QStringLiteral("0"));
    QCOMPARE(port->text(), QStringLiteral("65535"));
    QVERIFY(CBalloonTip::Current());
    QCOMPARE(CBalloonTip::Current()->Text(), QStringLiteral("端口只能在1024~65535之间"));
    QVERIFY(!f.server.core->IsRunning());
}

void TestMainWindow::stopAsksFirstAndChecksThePort()
{
    DunmoorWindowFixture f;
    // The window opens with the server running and bob connected. The running port is read from
    // the field so the stop presses below use a valid one.
    QVERIFY(f.openOnline({{QStringLiteral("bob"), 1}}));
    TestClient *bob = f.client(QStringLiteral("bob"));
    const QString runningPort = f.portEdit()->text();

    // An invalid port stops nothing.
    f.pressStart(QStringLiteral("80"));
    QVERIFY(f.server.core->IsRunning());
    QVERIFY(CBalloonTip::Current());
    QVERIFY(f.boxes.requests.isEmpty());

    // Cancel keeps it running.
    f.boxes.answers = {QMessageBox::Cancel};
    f.pressStart(runningPort);
    QCOMPARE(f.boxes.requests.size(), 1);
    QCOMPARE(f.boxes.requests.last().text,
             QStringLiteral("服务器正在运行，关闭服务器，将断开所有客户端的连接！\n\n是否确定关闭？"));
    QCOMPARE(f.boxes.requests.last().caption, QStringLiteral("提示信息"));
    QVERIFY(f.server.core->IsRunning());

    f.pressStart(runningPort);
    QVERIFY(!f.server.core->IsRunning());
    QCOMPARE(f.startButton()->text(), QStringLiteral("开启服务器"));
    QCOMPARE(f.status(), QStringLiteral("服务器未开启！"));
    // Stopping empties the online list and disconnects clients, as bob's disconnect shows.
    QCOMPARE(f.onlineList()->topLevelItemCount(), 0);
    QVERIFY(f.transcript()->toPlainText().contains(QStringLiteral("系统消息：服务器已经关闭！")));
    QVERIFY(bob->waitForDisconnected());
}

void TestMainWindow::sendChecks()
{
    DunmoorWindowFixture f;
    QVERIFY(f.open());
    // Button 1012 sends the text in the input box.
    QPushButton *send = f.control<QPushButton>(1012);
    f.input()->setPlainText(QStringLiteral("hello"));
    QTest::mouseClick(send, Qt::LeftButton);
    // Before the server runs, sending gives an error box and keeps the typed text.
    QCOMPARE(f.boxes.requests.size(), 1);
    QCOMPARE(f.boxes.requests.last().text, QStringLiteral("请先开启服务器！"));
    QCOMPARE(f.boxes.requests.last().caption, QStringLiteral("错误信息"));
    QCOMPARE(f.input()->toPlainText(), QStringLiteral("hello"));

    QVERIFY(f.start());
    f.input()->clear();
    QTest::mouseClick(send, Qt::LeftButton);
    // With the server running, an empty message gives a balloon on control 1001 with icon 4
    // instead of a box. The box count therefore stays at 1.
    CBalloonTip *tip = CBalloonTip::Current();
    QVERIFY(tip);
    QCOMPARE(tip->Anchor(), f.control(1001));
    QCOMPARE(tip->Title(), QStringLiteral("提示"));
    QCOMPARE(tip->Text(), QStringLiteral("发送内容不能为空，请重新输入。"));
    QCOMPARE(tip->IconNumber(), 4);
    QCOMPARE(f.boxes.requests.size(), 1);

    // Enter alone makes a new line; Ctrl+Enter sends.
    f.input()->setFocus();
    QTest::keyClicks(f.input(), QStringLiteral("line1"));
    QTest::keyClick(f.input(), Qt::Key_Return);
    QTest::keyClicks(f.input(), QStringLiteral("line2"));
    QCOMPARE(f.input()->toPlainText(), QStringLiteral("line1\nline2"));
    // Ctrl+Enter sends, empties the input and puts the text, newline included, into the
    // transcript.
    QTest::keyClick(f.input(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f.input()->toPlainText(), QString());
    QVERIFY(f.transcript()->toPlainText().contains(QStringLiteral("line1\nline2")));
}

void TestMainWindow::adminMessageWithoutClientsIsOnlyShown()
{
    DunmoorWindowFixture f;
    // bob is only a registered user here, so nobody is connected when the message is sent.
    QVERIFY(f.open({{QStringLiteral("bob"), 1}}));
    QVERIFY(f.start());
    // Even with a user chosen as the target, nobody connected means nobody is addressed.
    f.chatTarget()->addItem(QStringLiteral("bob"));
    f.chatTarget()->setCurrentIndex(1);
    f.input()->setPlainText(QStringLiteral("anyone there?"));
    QTest::mouseClick(f.control<QPushButton>(1012), Qt::LeftButton);

    const QString transcript = f.transcript()->toPlainText();
    QVERIFY(transcript.contains(QStringLiteral("你对所有人说")));
    QVERIFY(!transcript.contains(QStringLiteral("你悄悄的对")));
    QVERIFY(transcript.contains(QStringLiteral("anyone there?")));
    QVERIFY(f.input()->toPlainText().isEmpty());

    // A client logging in afterwards finds nothing waiting for it.
    auto bob = f.login(QStringLiteral("bob"));
    QVERIFY(bob);
    QVERIFY(bob->sync());
    QVERIFY(!bob->inboxCodes().contains(kPublicChat));
    QVERIFY(!bob->inboxCodes().contains(kPrivateChat));
}

void TestMainWindow::adminMessageReachesClientsInTheBarsFont()
{
    DunmoorWindowFixture f;
    QVERIFY(f.open({{QStringLiteral("bob"), 1}}));
    QVERIFY(f.start());
    auto bob = f.login(QStringLiteral("bob"));
    QVERIFY(bob);
    // Size 14 comes from combo 1017, and one click on 1018 turns bold on. The packet carries both,
    // along with the font name 宋体.
    f.control<QComboBox>(1017)->setCurrentText(QStringLiteral("14"));
    QTest::mouseClick(f.control<QPushButton>(1018), Qt::LeftButton);
    f.input()->setPlainText(QStringLiteral("hello everybody"));
    QTest::mouseClick(f.control<QPushButton>(1012), Qt::LeftButton);

    PacketInfo record;
    QVERIFY(bob->waitForCode(kPublicChat, &record));
    // The packet names the sender as admin.
    QCOMPARE(record.userName(), QStringLiteral("admin"));
    QCOMPARE(record.text(), QStringLiteral("hello everybody"));
    QCOMPARE(record.fontName(), QStringLiteral("宋体"));
    QCOMPARE(record.fontSize(), 14);
    QCOMPARE(record.isBold(), 1);
    QCOMPARE(record.fontColor(), 255u);   // the server's automatic colour
    QVERIFY(f.transcript()->toPlainText().contains(QStringLiteral("你对所有人说")));
}

void TestMainWindow::closingRules_data()
{
    // closeExit is the IsCloseExit setting written before opening, and running says whether the
    // server is started. how is the way of closing: window close, button 1013, Escape or the
    // tray's exit. confirm is the answer queued for a box, and ends says whether the dialog
    // finishes.
    QTest::addColumn<int>("closeExit");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("ends");
    // A caption close only hides when closeExit is 0, even with the server running, and asks
    // nothing. With closeExit 1 it behaves like the other ways, which ask only while the server
    // runs. For example, "escape running, Cancel" asks, takes Cancel, and both window and server
    // stay.
    QTest::newRow("caption close hides") << 0 << true << "caption" << true << false;
    QTest::newRow("caption close exits") << 1 << false << "caption" << true << true;
    QTest::newRow("caption close running, OK") << 1 << true << "caption" << true << true;
    QTest::newRow("caption close running, Cancel") << 1 << true << "caption" << false << false;
    QTest::newRow("button running, OK") << 0 << true << "button" << true << true;
    QTest::newRow("escape running, Cancel") << 0 << true << "escape" << false << false;
    QTest::newRow("tray exit stopped") << 0 << false << "tray" << true << true;
}

void TestMainWindow::closingRules()
{
    QFETCH(int, closeExit);
    QFETCH(bool, running);
    QFETCH(QString, how);
    QFETCH(bool, confirm);
    QFETCH(bool, ends);
    DunmoorWindowFixture f;
    QVERIFY(f.server.scratch.isValid());
    // The settings file is written before open() so the window starts with this IsCloseExit value.
    f.server.scratch.writeText(QStringLiteral("ini/s_users.ini"),
                               QStringLiteral("[admin]\nFontName=宋体\nFontSize=10\nIsCloseExit=%1\n"
                                              "IsCanRegister=1\nIsAdminNotice=1\nNoticeUser=admin\n")
                                   .arg(closeExit));
    QVERIFY(f.open());
    if (running)
        QVERIFY(f.start());
    // The window is a QDialog, and finished is emitted only when it really ends, not when it
    // hides.
    QSignalSpy finished(f.window.get(), &QDialog::finished);
    // Exactly one answer is queued. When no box is asked, it is left unused.
    f.boxes.answers = {confirm ? QMessageBox::Ok : QMessageBox::Cancel};

    if (how == QLatin1String("caption"))
        f.window->close();
    else if (how == QLatin1String("button"))
        QTest::mouseClick(f.control<QPushButton>(1013), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(f.window.get(), Qt::Key_Escape);
    else
        f.window->TrayIcon()->ExitAction()->trigger();

    const bool asked = f.boxes.contains(
        QStringLiteral("服务器开启中，若是关闭将中断所有连接！\n\n是否确定要关闭？"));
    // In "caption close hides" the server runs, but a caption close with closeExit 0 asks nothing.
    // In "tray exit stopped" nothing runs, so nothing is asked even though the window ends.
    QCOMPARE(asked, running && (how != QLatin1String("caption") || closeExit == 1));
    QCOMPARE(finished.count(), ends ? 1 : 0);
    // Ending the window also stops a running server. A refused close leaves the server running.
    QCOMPARE(f.server.core->IsRunning(), running && !ends);
    if (!ends && closeExit == 0 && how == QLatin1String("caption")) {
        // Hidden to the tray, or minimised where there is none: never lost.
        if (f.window->TrayIcon()->IsAvailable()) {
            QVERIFY(!f.window->isVisible());
            f.window->TrayIcon()->ShowWindowAction()->trigger();
        } else {
            QVERIFY(f.window->isVisible());
            QVERIFY(f.window->isMinimized());
            f.window->OnShowWindow();
        }
        QVERIFY(f.window->isVisible());
        QVERIFY(!f.window->isMinimized());
    }
}

void TestMainWindow::resizeFollowsTheAnchorTable()
{
    DunmoorWindowFixture f;
    QVERIFY(f.open());
    // The window opens at its minimum size hint.
    const QSize opened = f.window->size();
    QCOMPARE(f.window->minimumSizeHint(), opened);
    // Records the geometry of eight controls by id, before and after resizing.
    auto geometries = [&f] {
        QHash<int, QRect> rects;
        for (int id : {1010, 1011, 1009, 1029, 1012, 1015, 1035, 1036})
            rects.insert(id, f.control(id)->geometry());
        return rects;
    };
    const QHash<int, QRect> before = geometries();

    f.window->resize(opened + QSize(100, 80));
    // The new size and the controls' new places may appear only after pending events are
    // processed, hence the retrying checks.
    QTRY_COMPARE(f.window->size(), opened + QSize(100, 80));
    QTRY_COMPARE(f.control(1010)->width(), before[1010].width() + 100);
    const QHash<int, QRect> after = geometries();
    // adjusted moves the left/top and right/bottom edges. The transcript keeps its top-left corner
    // and takes all 100 by 80 of the growth.
    QCOMPARE(after[1010], before[1010].adjusted(0, 0, 100, 80));        // transcript grows
    // Top and bottom both move down 80, so the input keeps its height while its right edge takes
    // the 100.
    QCOMPARE(after[1011], before[1011].adjusted(0, 80, 100, 80));       // input: down, wider
    // Left and right both move 100, so the list keeps its width while its bottom takes the 80.
    QCOMPARE(after[1009], before[1009].adjusted(100, 0, 100, 80));      // online list: right, taller
    // Controls 1029 and 1036 follow the right edge only, 1012 follows the bottom-right corner, and
    // 1015 and 1035 follow the bottom.
    QCOMPARE(after[1029], before[1029].translated(100, 0));
    QCOMPARE(after[1036], before[1036].translated(100, 0));
    QCOMPARE(after[1012], before[1012].translated(100, 80));
    QCOMPARE(after[1015], before[1015].translated(0, 80));
    QCOMPARE(after[1035], before[1035].translated(0, 80));

    // It cannot be made smaller than it opened.
    f.window->resize(opened - QSize(60, 60));
    // A smaller resize leaves the window at its opened size.
    QCOMPARE(f.window->size(), opened);

    // Percentages apply with truncating integer arithmetic.
    const CAnchorLayout::Anchor half{50, 0, 0, 0};
    // A 50 in the first anchor value moves the left edge by half the width growth. The width grows
    // by 3, half is 1.5, truncated to 1, so x goes from 10 to 11 and the size stays 5 by 5.
    QCOMPARE(CAnchorLayout::PlaceFor(QRect(10, 10, 5, 5), half, QSize(100, 100), QSize(103, 100)),
             QRect(11, 10, 5, 5));
}

void TestMainWindow::secondStartRaisesTheRunningWindow()
{
    // The process id makes the key unique, so concurrent test runs do not share one instance.
    const QString key = QStringLiteral("BrellowServerAppTest-%1").arg(QCoreApplication::applicationPid());
    CSingleInstance first(key);
    // The first object to claim the key becomes primary. A second object with the same key is
    // refused.
    QVERIFY(first.TryBecomePrimary());
    CSingleInstance second(key);
    QVERIFY(!second.TryBecomePrimary());

    // At the login form nothing carries the mark: a knock brings nothing forward.
    QSignalSpy knocked(&first, &CSingleInstance::raiseRequested);
    // The knock arrives on the primary as raiseRequested through the event loop, so the spy waits
    // up to 10 seconds.
    QVERIFY(second.NotifyPrimary());
    QVERIFY(knocked.wait(10000));
    QVERIFY(!CSingleInstance::FindMarkedWindow());

    DunmoorWindowFixture f;
    QVERIFY(f.open());
    // Once the main window is open, it is the marked window that a knock brings forward.
    QCOMPARE(CSingleInstance::FindMarkedWindow(), f.window.get());
    f.window->showMinimized();
    QTRY_VERIFY(f.window->isMinimized());
    QVERIFY(second.NotifyPrimary());
    // The raise happens asynchronously, hence the retrying check.
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->isMinimized(), 10000);
    QVERIFY(f.window->isVisible());

    // Once the window is gone the mark is gone with it.
    f.window.reset();
    QVERIFY(!CSingleInstance::FindMarkedWindow());
}

void TestMainWindow::networkBoxesDoNotPileUp()
{
    DunmoorWindowFixture f;
    QVERIFY(f.open());
    // Real boxes this time: they must not block, and the same report must not stack up.
    SetMessageBoxHandler({});
    ServerMessageBoxes::InstallDatabaseErrorBoxes();
    auto openBoxes = [] {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            count += qobject_cast<QMessageBox *>(widget) && widget->isVisible() ? 1 : 0;
        return count;
    };
    // Fifty of each report must show as one box per kind, two in all. The window stays enabled, so
    // the boxes do not block it.
    for (int i = 0; i < 50; ++i) {
        emit f.server.core->messageBox(QStringLiteral("错误提示"), QStringLiteral("打不开数据库！"),
                                       ServerMessageIcon::Error);
        DbErrorNotifier::notify(QStringLiteral("CSqlStatement::Execute"), QStringLiteral("SQLITE_BUSY"));
    }
    QCOMPARE(openBoxes(), 2);
    QVERIFY(f.window->isEnabled());
    // Closing one lets the next report of its kind show again.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Only the SQLITE_BUSY box is closed. It may vanish only after events run, hence the
        // retrying count.
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->text() == QStringLiteral("SQLITE_BUSY"))
            box->button(QMessageBox::Ok)->click();
    }
    QTRY_COMPARE(openBoxes(), 1);
    DbErrorNotifier::notify(QStringLiteral("CSqlStatement::Execute"), QStringLiteral("SQLITE_BUSY"));
    // Once its box has closed, the same report shows a box again.
    QCOMPARE(openBoxes(), 2);
    DbErrorNotifier::setHandler({});
    f.window.reset();
}

void TestMainWindow::sheetResultsApplyOnlyAfterOk_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestMainWindow::sheetResultsApplyOnlyAfterOk()
{
    QFETCH(bool, ok);
    DunmoorWindowFixture f;
    QVERIFY(f.open());
    // The fixture starts with IsCloseExit at 1, so a close ends the window unless the sheet
    // changes that.
    QCOMPARE(f.server.core->Settings().IsCloseExit(), 1);
    CAdvancedPropertySheet *sheet = f.window->Sheet();
    int openedAt = -1;
    // The sheet runs modally: once its page has loaded (the stored choice "exit" shows), choose
    // "hide on close" from inside it and leave it.
    QTimer poll;
    // Polling every 20 ms in the window's context runs inside the sheet's modal loop. The lambda
    // acts only once the sheet is visible and its page shows "exit" checked, so it never clicks a
    // page that is still loading.
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, f.window.get(), [&] {
        // Ids repeat between pages: look on the system settings page only.
        QWidget *page = sheet->GetPage(CDunmoorSettingsSheet::kSysSetPage);
        auto *hide = page->findChild<QAbstractButton *>(QStringLiteral("id1033"));
        auto *exit = page->findChild<QAbstractButton *>(QStringLiteral("id1034"));
        if (!sheet->isVisible() || !hide || !exit || !exit->isChecked())
            return;
        poll.stop();
        // The index of the page the sheet opened on is kept for the check after it closes. The
        // system settings command is expected to open page 5.
        openedAt = sheet->GetActiveIndex();
        hide->click();
        // The sheet's own button: a page's dialog may reuse the id.
        const QString id = ok ? QStringLiteral("id1") : QStringLiteral("id2");
        for (QAbstractButton *button : sheet->findChildren<QAbstractButton *>(id)) {
            if (button->window() == sheet && button->isVisible()) {
                button->click();
                break;
            }
        }
    });
    poll.start();
    // trigger returns only when the modal sheet closes, after the poll has clicked OK or Cancel.
    f.window->MenuBar()->findChild<QAction *>(QStringLiteral("cmd32796"))->trigger();
    QCOMPARE(openedAt, 5);
    QVERIFY(!sheet->isVisible());

    QSignalSpy finished(f.window.get(), &QDialog::finished);
    f.window->close();
    // After OK the choice is "hide", so close() only hides and finished is not emitted. After
    // Cancel the stored "exit" still holds, and the window ends. No server runs here, so no box is
    // asked either way.
    QCOMPARE(finished.count(), ok ? 0 : 1);
    // Either way the window is no longer shown normally: it is hidden, minimised or ended.
    QCOMPARE(f.window->isVisible() && !f.window->isMinimized(), false);
}

// Qt Test's main() for this class. The .moc include is needed for the Q_OBJECT class declared in
// this file.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
