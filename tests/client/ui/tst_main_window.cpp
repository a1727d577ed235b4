/*
 * Checks the main chat window's own behaviour: its title and first-use settings, stored settings,
 * sending to the chosen target, Enter handling, refused sends, close rules, the end of the
 * connection and the system settings page. Most tests open a logged-in window through
 * WindowFixture. Tests that need settings or message box answers fixed before the window exists
 * build the scratch directory, recorder and session themselves, in that order. Sends are checked
 * at the fake server, since the transcript shows only what the server sends back. cleanup hides
 * balloons and resets the tray override after each test.
 */
#include "WindowFixture.h"

#include "CBalloonTip.h"
#include "CBmpPicker.h"
#include "CIniFile.h"
#include "CKestwickDlg.h"
#include "CKestwickTray.h"
#include "COnlineUserModel.h"
#include "CRichEditCtrlEx.h"
#include "MessageBox.h"
#include "ScratchDir.h"
#include "userpages/CKestwickSettingsSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        CBalloonTip::HideCurrent();
        CKestwickTray::SetAvailabilityOverride(-1);
    }

    void setUpNamesTheUserAndWritesFirstUseSettings();
    void storedSettingsAreRead();
    void sendGoesToTheChosenTarget_data();
    void sendGoesToTheChosenTarget();
    void enterAloneStartsANewLine();
    void refusedSendKeepsTheInput_data();
    void refusedSendKeepsTheInput();
    void closeRules_data();
    void closeRules();
    void confirmedCloseEndsTheConnection();
    void endOfConnectionEndsTheWindow_data();
    void endOfConnectionEndsTheWindow();
    void systemSettingsReadBackOnlyAfterOk();
};

void TestMainWindow::setUpNamesTheUserAndWritesFirstUseSettings()
{
    WindowFixture w;
    // The own name is second in the user list, and the last argument marks the user as muted.
    QVERIFY(w.Open(QStringLiteral("爱丽丝"), QStringLiteral("bob,爱丽丝,"), 1));
    // The title embeds the own name between corner brackets.
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Brellow局域网聊天_「爱丽丝」在线"));
    QCOMPARE(w.window->minimumSize(), QSize(641, 525));
    QCOMPARE(w.window->size(), QSize(641, 525));
    // Everything fits the smallest size, so both right-hand panels leave the chat side its width.
    QVERIFY(w.window->layout()->minimumSize().width() <= 641);
    QCOMPARE(w.Find<QComboBox>("id1026")->currentText(), QStringLiteral("所有人"));

    // Opening the window is expected to create a section named after the user, filled with
    // first-use defaults.
    const CIniFile ini(kIni);
    const QString section = QStringLiteral("爱丽丝");
    QCOMPARE(ini.ReadString(section, QStringLiteral("FontName")), QStringLiteral("宋体"));
    QCOMPARE(ini.ReadString(section, QStringLiteral("FontSize")), QStringLiteral("10"));
    QCOMPARE(ini.ReadString(section, QStringLiteral("FontColor")), QStringLiteral("0"));
    // The three switches all default to 1 on first use.
    for (const char *key : {"IsCloseExit", "IsFlash", "IsIconFlash"})
        QCOMPARE(ini.ReadString(section, QLatin1String(key)), QStringLiteral("1"));
    QCOMPARE(w.window->IsCloseExit(), 1);

    // The online list: the own entry shows the muted sign.
    auto *list = w.Find<QTreeWidget>("id1020");
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("爱丽丝"));
    // Row 1 is the own entry, shown with the blocked icon because the user is muted.
    QCOMPARE(w.f.session->OnlineUsers()->IconAt(1), int(COnlineUserModel::kBlockedIcon));
}

void TestMainWindow::storedSettingsAreRead()
{
    // Settings are written before the session opens, so the window's constructor reads them.
    ScratchDir scratch;
    scratch.writeText(kIni, QStringLiteral("[alice]\nFontName=黑体\nFontSize=14\nIsBold=1\n"
                                           "IsCloseExit=0\nIsIconFlash=1\n"));
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,"), 0, false));
    CKestwickDlg window(f.state, *f.session);
    QCOMPARE(window.IsCloseExit(), 0);
    // A key missing from a present section reads 0, not the first-use default.
    QCOMPARE(window.IsFlash(), 0);
    QCOMPARE(window.IsIconFlash(), 1);
    // The font box shows the stored font name.
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("id1028"))->currentText(), QStringLiteral("黑体"));
}

void TestMainWindow::sendGoesToTheChosenTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("ctrlEnter");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("userName");

    // Both the button and Ctrl+Enter send. To everyone, the record carries the own name; to one
    // user, it carries the target's name and the private code.
    QTest::newRow("everyone, button") << "所有人" << false << int(kPublicChat) << "alice";
    QTest::newRow("everyone, Ctrl+Enter") << "所有人" << true << int(kPublicChat) << "alice";
    QTest::newRow("bob, Ctrl+Enter") << "bob" << true << int(kPrivateChat) << "bob";
}

void TestMainWindow::sendGoesToTheChosenTarget()
{
    QFETCH(QString, target);
    QFETCH(bool, ctrlEnter);
    QFETCH(int, code);
    QFETCH(QString, userName);

    WindowFixture w;
    QVERIFY(w.Open());
    // Selects the target through the session's target list; the combo box follows it.
    w.f.session->ChatTargets()->SelectOrAppend(target);
    QCOMPARE(w.Find<QComboBox>("id1026")->currentText(), target);
    w.Find<QComboBox>("id1028")->setCurrentText(QStringLiteral("楷体"));
    w.Find<QComboBox>("id1029")->setCurrentText(QStringLiteral("14"));
    // Font name, size and the id1030 button are changed before typing, and the sent record must
    // carry them.
    w.Find<QPushButton>("id1030")->click();

    CRichEditCtrlEx *input = w.Input();
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("hi "));
    // A picture inserted after the text is encoded with the number passed here, so the text reads
    // hi {3}.
    QVERIFY(input->InsertPicture(QImage(8, 8, QImage::Format_RGB32), 3));
    if (ctrlEnter)
        QTest::keyClick(input, Qt::Key_Return, Qt::ControlModifier);
    else
        w.Find<QPushButton>("id1022")->click();

    QVERIFY(w.f.server.WaitForRecords(1));
    const PacketInfo sent = w.f.server.Received().first();
    QCOMPARE(sent.code(), qint32(code));
    QCOMPARE(sent.userName(), userName);
    QCOMPARE(sent.text(), QStringLiteral("hi {3}"));
    QCOMPARE(sent.fontName(), QStringLiteral("楷体"));
    QCOMPARE(sent.fontSize(), 14);
    QCOMPARE(sent.isBold(), 1);
    QCOMPARE(sent.fontColor(), 0u);
    // A successful send empties the input and keeps focus in it.
    QCOMPARE(input->GetEncodedText(), QString());
    QVERIFY(input->hasFocus());
    // Shown only when the server returns it.
    QVERIFY(!w.Transcript().contains(QStringLiteral("hi")));
}

void TestMainWindow::enterAloneStartsANewLine()
{
    WindowFixture w;
    QVERIFY(w.Open());
    CRichEditCtrlEx *input = w.Input();
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("a"));
    // Plain Return inside the input adds a line break, encoded as CR LF.
    QTest::keyClick(input, Qt::Key_Return);
    QTest::keyClicks(input, QStringLiteral("b"));
    QCOMPARE(input->GetEncodedText(), QStringLiteral("a\r\nb"));
    // Enter elsewhere neither sends nor closes.
    w.Find<QPushButton>("id1022")->setFocus();
    // No recorded box afterwards means no close confirmation was raised.
    QTest::keyClick(w.window.get(), Qt::Key_Return);
    QVERIFY(w.window->isVisible());
    QVERIFY(w.boxes.requests.isEmpty());

    // Ctrl with the keypad Enter sends just as Ctrl+Return does.
    QTest::keyClick(input, Qt::Key_Enter, Qt::ControlModifier);
    QVERIFY(w.f.server.WaitForRecords(1));
    // Exactly one record: the earlier Return keys sent nothing.
    QCOMPARE(w.f.server.Received().size(), 1);
    QCOMPARE(w.f.server.Received().first().text(), QStringLiteral("a\r\nb"));
}

void TestMainWindow::refusedSendKeepsTheInput_data()
{
    QTest::addColumn<int>("muted");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("redLine");
    QTest::addColumn<QString>("balloon");
    QTest::addColumn<QString>("boxStart");

    // Each row is refused in its own way: a red line in the transcript for a muted user, a tip on
    // the field with id 1001 for empty input, and a message box for encoded text past the limit.
    QTest::newRow("muted") << 1 << "hello" << "很抱歉，您已被禁止发言！" << "" << "";
    QTest::newRow("empty") << 0 << "" << "" << "发送内容不能为空，请重新输入。" << "";
    // Within the box's 2500 characters, but each picture becomes a code of four.
    QTest::newRow("encoded past 4999") << 0 << QString(1000, QLatin1Char('x')) << "" << ""
                                       << "消息太长，无法发送！";
}

void TestMainWindow::refusedSendKeepsTheInput()
{
    QFETCH(int, muted);
    QFETCH(QString, typed);
    QFETCH(QString, redLine);
    QFETCH(QString, balloon);
    QFETCH(QString, boxStart);

    WindowFixture w;
    QVERIFY(w.Open(QStringLiteral("alice"), QStringLiteral("alice,bob,"), muted));
    CRichEditCtrlEx *input = w.Input();
    input->setPlainText(typed);
    if (!boxStart.isEmpty()) {
        input->moveCursor(QTextCursor::End);
        for (int i = 0; i < 1000; ++i)
            QVERIFY(input->InsertPicture(QImage(8, 8, QImage::Format_RGB32), 12));
        QCOMPARE(input->GetEncodedText().size(), 5000);
    }
    // The encoded input taken before the click must be unchanged after the refusal.
    const QString before = input->GetEncodedText();
    w.Find<QPushButton>("id1022")->click();

    QCOMPARE(input->GetEncodedText(), before);
    if (!redLine.isEmpty())
        QVERIFY(w.Transcript().contains(redLine));
    if (!balloon.isEmpty()) {
        QVERIFY(CBalloonTip::Current());
        // The empty-input tip anchors on id1001.
        QCOMPARE(CBalloonTip::Current()->Anchor()->objectName(), QStringLiteral("id1001"));
        QCOMPARE(CBalloonTip::Current()->Title(), QStringLiteral("提示"));
        QCOMPARE(CBalloonTip::Current()->Text(), balloon);
    }
    if (!boxStart.isEmpty()) {
        QCOMPARE(w.boxes.requests.size(), 1);
        // Only the start of the box text is compared.
        QVERIFY(w.boxes.requests.first().text.startsWith(boxStart));
    }

    // Nothing went out: the first record the server sees is the message sent now.
    w.f.state.m_nMuted = 0;
    input->setPlainText(QStringLiteral("now"));
    w.Find<QPushButton>("id1022")->click();
    QVERIFY(w.f.server.WaitForRecords(1));
    // A single record proves the refused click sent nothing.
    QCOMPARE(w.f.server.Received().size(), 1);
    QCOMPARE(w.f.server.Received().first().text(), QStringLiteral("now"));
}

void TestMainWindow::closeRules_data()
{
    QTest::addColumn<int>("closeExit");
    QTest::addColumn<int>("trayAvailable");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("minimised");

    // With the exit setting on, closing asks first. With it off, the window hides to the tray when
    // one is available and minimises otherwise.
    QTest::newRow("exit asks") << 1 << 1 << true << false << false;
    QTest::newRow("hide to the tray") << 0 << 1 << false << true << false;
    QTest::newRow("no tray: minimise") << 0 << 0 << false << false << true;
}

void TestMainWindow::closeRules()
{
    QFETCH(int, closeExit);
    QFETCH(int, trayAvailable);
    QFETCH(bool, asks);
    QFETCH(bool, hidden);
    QFETCH(bool, minimised);

    CKestwickTray::SetAvailabilityOverride(trayAvailable);
    ScratchDir scratch;
    scratch.writeText(kIni, QStringLiteral("[alice]\nIsCloseExit=%1\n").arg(closeExit));
    MessageBoxRecorder boxes;
    // Every box is answered Cancel, so a close that asks is refused and the window stays.
    boxes.answer = QMessageBox::Cancel;
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,"), 0, false));
    CKestwickDlg window(f.state, *f.session);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // No close path in this test may finish the dialog.
    QSignalSpy finished(&window, &QDialog::finished);

    window.close();
    QCOMPARE(boxes.requests.size(), asks ? 1 : 0);
    QCOMPARE(window.IsHiddenToTray(), hidden);
    QCOMPARE(window.isVisible(), !hidden);
    QCOMPARE(window.isMinimized(), minimised);
    QCOMPARE(finished.size(), 0);
    // None of the close paths drops the connection.
    QVERIFY(f.state.IsConnected());

    // "关闭" always asks, whatever the setting.
    window.ShowFromTray();
    // The button with id 1023 always asks, adding one request to the count left by the window
    // close.
    window.findChild<QPushButton *>(QStringLiteral("id1023"))->click();
    QCOMPARE(boxes.requests.size(), asks ? 2 : 1);
    const MessageBoxRequest &ask = boxes.requests.last();
    QCOMPARE(ask.caption, QStringLiteral("警告信息"));
    QCOMPARE(ask.text, QStringLiteral("如果关闭窗口，将中断与服务器连接！\n\n是否确定关闭？"));
    QCOMPARE(ask.icon, MessageIcon::Warning);
    // The second Cancel keeps the dialog open too.
    QCOMPARE(finished.size(), 0);
}

void TestMainWindow::confirmedCloseEndsTheConnection()
{
    WindowFixture w;
    QVERIFY(w.Open());
    QSignalSpy finished(w.window.get(), &QDialog::finished);
    // Escape goes through the same confirmation. With the recorder's default answer the close goes
    // ahead, ending the dialog as rejected and dropping the connection.
    QTest::keyClick(w.window.get(), Qt::Key_Escape);
    QCOMPARE(w.boxes.requests.size(), 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QVERIFY(!w.f.state.IsConnected());
    QVERIFY(w.f.server.WaitForClientGone());
}

void TestMainWindow::endOfConnectionEndsTheWindow_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");

    // A kick and a deletion each arrive as a record with only a code. For the closed server, -1
    // chooses the fake server dropping the client instead.
    QTest::newRow("kicked") << int(kKicked) << "很抱歉，您被管理员踢下线了！\n\n确定后退出程序。" << "退出信息";
    QTest::newRow("deleted") << int(kAccountDeleted) << "很抱歉，您的账号被管理员删除了！\n\n确定后退出程序。"
                             << "退出信息";
    QTest::newRow("server closed") << -1 << "服务器已关闭，您必须重新登录！" << "提示信息";
}

void TestMainWindow::endOfConnectionEndsTheWindow()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, caption);

    WindowFixture w;
    QVERIFY(w.Open());
    QSignalSpy finished(w.window.get(), &QDialog::finished);
    if (code < 0)
        w.f.server.CloseClient();
    else
        w.f.server.Send(FakeServer::Record(code));
    // Each path ends the window as rejected after exactly one message box.
    QVERIFY(finished.wait(FakeServer::kWaitMs));
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QCOMPARE(w.boxes.requests.size(), 1);
    QCOMPARE(w.boxes.requests.first().text, text);
    QCOMPARE(w.boxes.requests.first().caption, caption);
}

void TestMainWindow::systemSettingsReadBackOnlyAfterOk()
{
    WindowFixture w;
    QVERIFY(w.Open());
    // One sheet object is reused for both openings, so the second opening shows what the first
    // wrote.
    auto *sheet = w.window->SettingsSheet();
    const CIniFile ini(kIni);

    // Cancel: written to the file at the click, but the window keeps its copy.
    w.window->OpenSettings(Kestwick::CKestwickSettingsSheet::kSystemPage);
    // The system page is the third tab, index 2.
    QCOMPARE(sheet->GetActiveIndex(), 2);
    // Each click writes to the file at once, before OK or Cancel is pressed.
    sheet->findChild<QRadioButton *>(QStringLiteral("id1047"))->click();
    sheet->findChild<QCheckBox *>(QStringLiteral("id1051"))->click();
    QCOMPARE(ini.ReadInt(QStringLiteral("alice"), QStringLiteral("IsCloseExit")), 0);
    QCOMPARE(ini.ReadInt(QStringLiteral("alice"), QStringLiteral("IsFlash")), 0);
    // Cancel leaves the window's own copies at 1.
    sheet->reject();
    QCOMPARE(w.window->IsCloseExit(), 1);
    QCOMPARE(w.window->IsFlash(), 1);

    // OK: read back.
    w.window->OpenSettings(Kestwick::CKestwickSettingsSheet::kSystemPage);
    // Reopened, the page shows the cancelled choice that the file still holds.
    QVERIFY(sheet->findChild<QRadioButton *>(QStringLiteral("id1047"))->isChecked());
    // The id1052 box turns the icon flash off, and OK makes the window read all three values back.
    sheet->findChild<QCheckBox *>(QStringLiteral("id1052"))->click();
    sheet->accept();
    QCOMPARE(w.window->IsCloseExit(), 0);
    QCOMPARE(w.window->IsFlash(), 0);
    QCOMPARE(w.window->IsIconFlash(), 0);
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
