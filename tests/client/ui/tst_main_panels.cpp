/*
 * Checks the main window's side panels and alerts: the notice list's widths on screens of known
 * size, tray animation and taskbar alerts for private messages, the online list's context menu,
 * and the notice commands. Each test opens a logged-in window through WindowFixture. It delivers
 * server records, waits until the session has handled them, then reads widgets by object name.
 * main writes a two-screen configuration for the offscreen platform before QApplication exists,
 * because the platform is set up while the application is built. cleanup hides any balloon and
 * resets the tray availability override, so no test inherits another's.
 */
#include "WindowFixture.h"

#include "CBalloonTip.h"
#include "CKestwickDlg.h"
#include "CKestwickTray.h"
#include "CNoticeListPanel.h"
#include "COnlineUserModel.h"
#include "COnlineUserPanel.h"
#include "CRichEditCtrlEx.h"
#include "Clipboard.h"
#include "KestwickArtwork.h"
#include "MessageBox.h"
#include "ScratchDir.h"
#include "userpages/CUserNoticeShow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QTreeWidget>

namespace {
// Finds a screen by its width, or returns null. main configures one screen 1600 wide and one 1024
// wide, so each data row can name its screen by width.
QScreen *ScreenOfWidth(int width)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->geometry().width() == width)
            return screen;
    }
    return nullptr;
}
} // namespace

class TestMainPanels : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        CBalloonTip::HideCurrent();
        // Sets the override back to -1, the value cleanup uses to undo the 0 or 1 a test chose.
        CKestwickTray::SetAvailabilityOverride(-1);
    }

    void noticePanelWidths_data();
    void noticePanelWidths();
    void trayAnimationForPrivateMessagesWhileHidden_data();
    void trayAnimationForPrivateMessagesWhileHidden();
    void taskbarAlertWhileNotActive_data();
    void taskbarAlertWhileNotActive();
    void onlineListMenuShieldsAndStartsPrivateChat();
    void noticeDetailsForTheChosenRow_data();
    void noticeDetailsForTheChosenRow();
    void noticeCommandsNeedARow();
};

void TestMainPanels::noticePanelWidths_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("startWidth");
    QTest::addColumn<int>("shownWidth");
    QTest::addColumn<int>("hiddenAgainWidth");

    // Showing the notice list adds 294 pixels to the width: 641 + 294 = 935 and 800 + 294 = 1094.
    // Hiding it takes them away again.
    QTest::newRow("fits") << 1600 << 641 << 935 << 641;
    QTest::newRow("fits, wider window") << 1600 << 800 << 1094 << 800;
    // First narrowed to 1024 - 294 = 730, then widened to the screen's width.
    QTest::newRow("too wide for the screen") << 1024 << 900 << 1024 << 730;
}

void TestMainPanels::noticePanelWidths()
{
    QFETCH(int, screenWidth);
    QFETCH(int, startWidth);
    QFETCH(int, shownWidth);
    QFETCH(int, hiddenAgainWidth);

    QScreen *screen = ScreenOfWidth(screenWidth);
    QVERIFY2(screen, "the test's screens are missing");
    WindowFixture w;
    QVERIFY(w.Open());
    CKestwickDlg *window = w.window.get();
    // Moved onto the chosen screen before resizing, so the width rules apply to that screen.
    window->windowHandle()->setScreen(screen);
    window->move(screen->geometry().topLeft() + QPoint(0, 20));
    window->resize(startWidth, 525);
    // Resizing takes effect asynchronously on this platform, so the width is polled before the
    // panels are switched.
    QTRY_COMPARE(window->width(), startWidth);
    QCOMPARE(window->screen(), screen);
    auto *online = w.Find<QGroupBox>("id1036");
    auto *notices = w.Find<QGroupBox>("id1037");
    // The checkable command that toggles the notice list; its check mark follows the panel.
    auto *action = w.Find<QAction>("cmd32775");

    action->trigger();
    QVERIFY(window->IsNoticeListShown());
    QVERIFY(action->isChecked());
    // The minimum width is 935 with the notice list and 641 without it, and the height stays 525
    // in both cases.
    QCOMPARE(window->minimumSize(), QSize(935, 525));
    QTRY_COMPARE(window->width(), shownWidth);
    QCOMPARE(window->height(), 525);
    QVERIFY(notices->isVisible());
    QVERIFY(!online->isVisible());
    // With the notice list shown, the online group and the widget with id 1021 are hidden, and the
    // notice tree has three columns.
    QVERIFY(!w.Find<QWidget>("id1021")->isVisible());
    QCOMPARE(w.Find<QTreeWidget>("id1024")->columnCount(), 3);
    // The chat side keeps its width: the window grew by what the wider panel needs.
    const int chatWidth = w.Find<QGroupBox>("id1049")->width();

    // Hiding restores the start width, or 730 on the narrow screen, and the chat group keeps the
    // width it had.
    action->trigger();
    QVERIFY(!window->IsNoticeListShown());
    QVERIFY(!action->isChecked());
    QCOMPARE(window->minimumSize(), QSize(641, 525));
    QTRY_COMPARE(window->width(), hiddenAgainWidth);
    QVERIFY(online->isVisible());
    QVERIFY(!notices->isVisible());
    QCOMPARE(w.Find<QGroupBox>("id1049")->width(), chatWidth);
}

void TestMainPanels::trayAnimationForPrivateMessagesWhileHidden_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("hide");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("animates");

    // Each row turns closing-to-exit off, so closing hides to the tray, and sets the icon flash on
    // or off.
    QTest::newRow("hidden, from bob") << "IsCloseExit=0\nIsIconFlash=1\n" << true << "bob" << true;
    // A sender who is not in the online list still starts the animation.
    QTest::newRow("hidden, from someone offline") << "IsCloseExit=0\nIsIconFlash=1\n" << true << "carol" << true;
    // A sender starting with a comma is treated as the own echo and never animates.
    QTest::newRow("hidden, own echo") << "IsCloseExit=0\nIsIconFlash=1\n" << true << ",bob" << false;
    QTest::newRow("hidden, icon flash off") << "IsCloseExit=0\nIsIconFlash=0\n" << true << "bob" << false;
    // With the window shown nothing animates, even with the flash setting on.
    QTest::newRow("shown") << "IsCloseExit=0\nIsIconFlash=1\n" << false << "bob" << false;
}

void TestMainPanels::trayAnimationForPrivateMessagesWhileHidden()
{
    QFETCH(QString, settings);
    QFETCH(bool, hide);
    QFETCH(QString, sender);
    QFETCH(bool, animates);

    // Forces the tray to count as available, so closing hides the window instead of minimising it.
    CKestwickTray::SetAvailabilityOverride(1);
    WindowFixture w;
    QVERIFY(w.OpenWithSettings(settings));
    CKestwickTray *tray = w.window->Tray();
    // Before any message, the tray shows the program icon.
    QCOMPARE(tray->CurrentIconId(), int(KestwickArtwork::kProgramIcon));
    if (hide) {
        w.window->close();
        QVERIFY(w.window->IsHiddenToTray());
        QVERIFY(!w.window->isVisible());
    }
    // Delivered while the window is hidden; in every row the transcript still receives the text.
    QVERIFY(w.Deliver({SessionFixture::Chat(kPrivateChat, sender, QStringLiteral("psst"))}));
    QVERIFY(w.Transcript().contains(QStringLiteral("psst")));
    QCOMPARE(tray->IsAnimating(), animates);
    if (!animates)
        return;

    // 128 → 145, then 149 and 145 in turn.
    QTRY_COMPARE(tray->CurrentIconId(), int(KestwickArtwork::kNormalUserIcon));
    // Each QTRY waits for the next frame, so the test follows the sequence without knowing the
    // timer's interval.
    QTRY_COMPARE(tray->CurrentIconId(), int(KestwickArtwork::kBlankIcon));
    QTRY_COMPARE(tray->CurrentIconId(), int(KestwickArtwork::kNormalUserIcon));
    // A second message keeps the one animation going.
    QVERIFY(w.Deliver({SessionFixture::Chat(kPrivateChat, sender, QStringLiteral("again"))}));
    // The second message neither restarts nor stops the running animation.
    QVERIFY(tray->IsAnimating());

    // "显示界面" shows the window and stops it, with the program icon back.
    w.window->findChild<QAction *>(QStringLiteral("cmd1036"))->trigger();
    // Showing the window from the tray menu resets everything: it is visible, no longer hidden to
    // the tray, and no longer animating.
    QVERIFY(w.window->isVisible());
    QVERIFY(!w.window->IsHiddenToTray());
    QVERIFY(!tray->IsAnimating());
    QCOMPARE(tray->CurrentIconId(), int(KestwickArtwork::kProgramIcon));
}

void TestMainPanels::taskbarAlertWhileNotActive_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<int>("alerts");

    // One alert is expected only when another window is active, the flash setting is on and the
    // sender is not the own echo.
    QTest::newRow("inactive") << "IsFlash=1\n" << false << "bob" << 1;
    QTest::newRow("inactive, flash off") << "IsFlash=0\n" << false << "bob" << 0;
    QTest::newRow("active") << "IsFlash=1\n" << true << "bob" << 0;
    QTest::newRow("own echo") << "IsFlash=1\n" << false << ",bob" << 0;
}

void TestMainPanels::taskbarAlertWhileNotActive()
{
    QFETCH(QString, settings);
    QFETCH(bool, active);
    QFETCH(QString, sender);
    QFETCH(int, alerts);

    WindowFixture w;
    QVERIFY(w.OpenWithSettings(settings));
    // A second top-level widget takes activation away from the main window in the inactive rows.
    QWidget other;
    if (active) {
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    } else {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    // The spy is created after activation has settled, so only the delivery below is counted.
    QSignalSpy alerted(w.window.get(), &CKestwickDlg::taskbarAlerted);
    QVERIFY(w.Deliver({SessionFixture::Chat(kPrivateChat, sender, QStringLiteral("psst"))}));
    QCOMPARE(alerted.size(), alerts);
}

void TestMainPanels::onlineListMenuShieldsAndStartsPrivateChat()
{
    WindowFixture w;
    // An empty settings string writes no file section. The list holds the own user, bob and bobby,
    // so rows 0 to 2 are known.
    QVERIFY(w.OpenWithSettings(QString(), QStringLiteral("alice,bob,bobby,")));
    auto *panel = w.window->findChild<COnlineUserPanel *>();
    auto *shield = w.Find<QAction>("cmd32785");

    // MenuForRow reports whether a menu was offered; the own row gets none.
    QVERIFY(!panel->MenuForRow(0)); // oneself
    QVERIFY(panel->MenuForRow(1));
    QCOMPARE(shield->text(), QStringLiteral("屏蔽此人(&T)"));
    // The shield command acts on the row the last menu was opened for.
    shield->trigger();
    // Shielding shows in the model as the blocked icon, and the command's caption switches to the
    // lifting text.
    QCOMPARE(w.f.session->OnlineUsers()->IconAt(1), int(COnlineUserModel::kBlockedIcon));
    QVERIFY(panel->MenuForRow(1));
    QCOMPARE(shield->text(), QStringLiteral("取消屏蔽(&T)"));

    // A shielded sender's message leaves no trace; lifting the shield lets the next one show.
    QVERIFY(w.Deliver({SessionFixture::Chat(kPublicChat, QStringLiteral("bob"), QStringLiteral("hidden words"))}));
    // The shielded sender's public message never reaches the transcript.
    QVERIFY(!w.Transcript().contains(QStringLiteral("hidden words")));
    // Triggering the command again lifts the shield for row 1.
    shield->trigger();
    QVERIFY(w.Deliver({SessionFixture::Chat(kPublicChat, QStringLiteral("bob"), QStringLiteral("visible words"))}));
    QVERIFY(w.Transcript().contains(QStringLiteral("「bob」对所有人说")));
    QVERIFY(w.Transcript().contains(QStringLiteral("visible words")));

    // Private chat with bobby, then bob: two separate targets.
    auto *chat = w.Find<QAction>("cmd32784");
    auto *targets = w.Find<QComboBox>("id1026");
    // Row 2 is chosen first, so two different names enter the target box.
    QVERIFY(panel->MenuForRow(2));
    chat->trigger();
    QCOMPARE(targets->currentText(), QStringLiteral("bobby"));
    QVERIFY(panel->MenuForRow(1));
    chat->trigger();
    QCOMPARE(targets->currentText(), QStringLiteral("bob"));
    // Three entries: everyone plus the two private targets, each added once.
    QCOMPARE(targets->count(), 3);
    // Choosing a private target moves focus to the input box.
    QVERIFY(w.Find<CRichEditCtrlEx>("id1006")->hasFocus());

    // bob leaves while chosen: "所有人" again, bobby stays.
    QVERIFY(w.Deliver({FakeServer::Record(kUserLeft, QStringLiteral("bob"))}));
    // When the chosen target leaves, the box falls back to the everyone entry and drops only that
    // name.
    QCOMPARE(targets->currentText(), QStringLiteral("所有人"));
    QCOMPARE(targets->count(), 2);
    QCOMPARE(targets->itemText(1), QStringLiteral("bobby"));
}

void TestMainPanels::noticeDetailsForTheChosenRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("linkShown");

    // Rows follow the order of the delivered list. Only an online user other than oneself gets the
    // chat link.
    QTest::newRow("online user") << 0 << "bob" << "当前用户状态：在线" << true;
    QTest::newRow("offline user") << 1 << "carol" << "当前用户状态：离线" << false;
    QTest::newRow("oneself") << 2 << "alice" << "当前用户状态：在线" << false;
}

void TestMainPanels::noticeDetailsForTheChosenRow()
{
    QFETCH(int, row);
    QFETCH(QString, owner);
    QFETCH(QString, state);
    QFETCH(bool, linkShown);

    WindowFixture w;
    QVERIFY(w.Open());
    // A notice list record: each entry ends with /#, and its fields are split on the first two
    // commas, so the text may contain a comma, as Hi, all shows.
    QVERIFY(w.Deliver({FakeServer::Record(
        kNoticeList, QString(),
        QStringLiteral("2011-01-15,bob,Hi, all/#2011-01-16,carol,News/#2011-01-17,alice,Mine/#"))}));
    w.Find<QAction>("cmd32775")->trigger();
    auto *panel = w.window->findChild<CNoticeListPanel *>();
    auto *list = w.Find<QTreeWidget>("id1024");
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("Hi, all"));
    QCOMPARE(w.f.state.m_strNoticeTitle, QStringLiteral("Mine"));

    QVERIFY(panel->MenuForRow(row));
    // The details command asks the server for the chosen row's content: one record with the
    // notice-content code and the owner's name.
    w.Find<QAction>("cmd32791")->trigger();
    QVERIFY(w.f.server.WaitForRecords(1));
    QCOMPARE(w.f.server.Received().first().code(), qint32(kNoticeContent));
    QCOMPARE(w.f.server.Received().first().userName(), owner);

    // The reply carries the owner in its name field. The detail window is expected to take the
    // title from the chosen list row.
    PacketInfo answer = FakeServer::Record(kNoticeContent, owner, QStringLiteral("公告内容 of ") + owner);
    QVERIFY(w.Deliver({answer}));
    Kestwick::CUserNoticeShow *detail = panel->DetailWindow();
    // The window appears after the session handles the reply, so the test polls for it.
    QTRY_VERIFY(detail->isVisible());
    QCOMPARE(detail->findChild<QLineEdit *>(QStringLiteral("id1008"))->text(), owner);
    QCOMPARE(detail->findChild<QLineEdit *>(QStringLiteral("id1055"))->text(),
             list->topLevelItem(row)->text(2));
    QCOMPARE(detail->findChild<QLabel *>(QStringLiteral("id1057"))->text(), state);
    QCOMPARE(detail->findChild<QLabel *>(QStringLiteral("id1053"))->isVisible(), linkShown);
    if (!linkShown) {
        // Closing the window where no link is shown leaves the chat target on everyone.
        detail->reject();
        QCOMPARE(w.Find<QComboBox>("id1026")->currentText(), QStringLiteral("所有人"));
        return;
    }
    // The link is triggered by emitting its signal directly. This is expected to close the detail
    // window and select the owner as the chat target.
    emit detail->findChild<QLabel *>(QStringLiteral("id1053"))->linkActivated(QStringLiteral("chat"));
    QVERIFY(!detail->isVisible());
    QCOMPARE(w.Find<QComboBox>("id1026")->currentText(), owner);
}

void TestMainPanels::noticeCommandsNeedARow()
{
    WindowFixture w;
    QVERIFY(w.Open());
    QVERIFY(w.Deliver({FakeServer::Record(kNoticeList, QString(),
                                          QStringLiteral("2011-01-15,bob,Hi, all/#"))}));
    w.Find<QAction>("cmd32775")->trigger();
    // All three commands are triggered with no row chosen. Each must refuse with the same message
    // box, which the recorder answers without showing it.
    for (const char *command : {"cmd32791", "cmd32780", "cmd32781"})
        w.Find<QAction>(command)->trigger();
    QCOMPARE(w.boxes.requests.size(), 3);
    for (const MessageBoxRequest &request : w.boxes.requests) {
        QCOMPARE(request.text, QStringLiteral("请先选择一条公告！"));
        QCOMPARE(request.caption, QStringLiteral("提示信息"));
    }

    auto *panel = w.window->findChild<CNoticeListPanel *>();
    // A row beyond the list's single entry offers no menu.
    QVERIFY(!panel->MenuForRow(5));
    QVERIFY(panel->MenuForRow(0));
    // The two copy commands put the owner and the notice text on the clipboard.
    w.Find<QAction>("cmd32780")->trigger();
    QCOMPARE(ClipboardText(), QStringLiteral("bob"));
    w.Find<QAction>("cmd32781")->trigger();
    QCOMPARE(ClipboardText(), QStringLiteral("Hi, all"));
}

// Two screens of known widths, so the notice panel's rules can be checked on both.
int main(int argc, char **argv)
{
    // The offscreen platform reads screen geometry from this JSON file. The temporary file lives
    // until main returns, so it exists while the application is built.
    QTemporaryFile config;
    if (!config.open())
        return 1;
    config.write(R"({"screens": [
        {"name": "wide", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpiX": 96, "logicalDpiY": 96},
        {"name": "narrow", "x": 1600, "y": 0, "width": 1024, "height": 768, "logicalDpiX": 96, "logicalDpiY": 96}]})");
    config.flush();
    // Set before QApplication is constructed, because the platform plugin and its options are read
    // at that point.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toUtf8());
    QApplication app(argc, argv);
    TestMainPanels test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_panels.moc"
