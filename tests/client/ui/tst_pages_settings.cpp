/*
 * Exercises the advanced settings sheet and its pages with Qt Test. It covers the three-page
 * sheet, the system page that mirrors flags in an INI section, the password page that checks input
 * before sending a change request, the own-notice page that checks input and waits for the
 * server's answer, and the read-only notice detail dialog. Most tests open a session through
 * SessionFixture, whose server records what the client sends and delivers answers back, so a test
 * can check both widget state and outgoing records. Tests that touch kIni first create a
 * ScratchDir, and each _data function feeds the rows of the test of the same name.
 */
#include "../ClientTestSupport.h"
#include "../core/SessionFixture.h"

#include "CBalloonTip.h"
#include "CIniFile.h"
#include "MessageBox.h"
#include "PasswordScramble.h"
#include "ScratchDir.h"
#include "userpages/CKestwickSettingsSheet.h"
#include "userpages/CMyNoticeFormPage.h"
#include "userpages/CSetPswFormPage.h"
#include "userpages/CSysSetFormPage.h"
#include "userpages/CUserNoticeShow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Kestwick;


class TestPagesSettings : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs cleanup after every test function and every data row, so hiding the tip here
    // keeps CBalloonTip::Current() from returning a tip left by an earlier row.
    void cleanup() { CBalloonTip::HideCurrent(); }

    void sheetListsThePagesInOrderAndOpensAtTheStartPage();
    void systemPageShowsTheStoredValues_data();
    void systemPageShowsTheStoredValues();
    void systemPageWritesAtEachClick();

    void passwordChecksStopBeforeSending_data();
    void passwordChecksStopBeforeSending();
    void passwordAnswersDecideTheFields_data();
    void passwordAnswersDecideTheFields();
    void closingTheSheetForgetsTypedPasswords();

    void noticeSubmitRules_data();
    void noticeSubmitRules();
    void noticeButtonWaitsForTheAnswer();
    void noticeFieldWarnsAboutBytesWhenLeft();
    void noticeContentTakesAtMost300Characters();

    void noticeDetailOffersChatOnlyWithOnlineOthers_data();
    void noticeDetailOffersChatOnlyWithOnlineOthers();
    void noticeDetailLinkEndsWithOk();
};

void TestPagesSettings::sheetListsThePagesInOrderAndOpensAtTheStartPage()
{
    // Declared first, so it is destroyed last, after the sheet that was given kIni.
    ScratchDir scratch;
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    CKestwickSettingsSheet sheet(*f.session, kIni);
    QCOMPARE(sheet.windowTitle(), QStringLiteral("高级设置"));
    QCOMPARE(sheet.GetPageCount(), 3);
    QCOMPARE(sheet.GetPageName(0), QStringLiteral("个人公告"));
    QCOMPARE(sheet.GetPageName(1), QStringLiteral("密码修改"));
    QCOMPARE(sheet.GetPageName(2), QStringLiteral("系统设置"));

    // kPasswordPage lands on index 1, the second of the three pages listed above.
    sheet.SetStartPage(CKestwickSettingsSheet::kPasswordPage);
    sheet.open();
    QCOMPARE(sheet.GetActiveIndex(), 1);
    // Once the sheet is open, the password page shows the session's user name in id1045.
    QCOMPARE(Find<QLineEdit>(sheet.PasswordPage(), "id1045")->text(), QStringLiteral("alice"));
    // open() does not block, so the sheet is closed explicitly before it goes out of scope.
    sheet.reject();
}

void TestPagesSettings::systemPageShowsTheStoredValues_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("exitChecked");
    QTest::addColumn<bool>("flashChecked");
    QTest::addColumn<bool>("iconFlashChecked");

    QTest::newRow("all on") << "IsCloseExit=1\nIsFlash=1\nIsIconFlash=1\n" << true << true << true;
    QTest::newRow("all off") << "IsCloseExit=0\nIsFlash=0\nIsIconFlash=0\n" << false << false << false;
    // Only the value 1 counts as on: 2 leaves IsCloseExit and IsFlash unchecked, while
    // IsIconFlash=1 is checked.
    QTest::newRow("only 1 counts") << "IsCloseExit=2\nIsFlash=2\nIsIconFlash=1\n" << false << false << true;
    // A section with none of the three keys loads as all off, so the exit radio falls back to
    // id1047.
    QTest::newRow("keys missing") << "FontName=宋体\n" << false << false << false;
}

void TestPagesSettings::systemPageShowsTheStoredValues()
{
    QFETCH(QString, section);
    QFETCH(bool, exitChecked);
    QFETCH(bool, flashChecked);
    QFETCH(bool, iconFlashChecked);

    ScratchDir scratch;
    // The section header matches the user name given to the page, so the page reads the section
    // named after its user.
    scratch.writeText(kIni, QStringLiteral("[爱丽丝]\n") + section);
    CSysSetFormPage page(kIni, QStringLiteral("爱丽丝"));
    page.Load();
    QCOMPARE(Find<QRadioButton>(&page, "id1048")->isChecked(), exitChecked);
    // The two radio buttons always show opposite states: id1047 is checked exactly when id1048 is
    // not.
    QCOMPARE(Find<QRadioButton>(&page, "id1047")->isChecked(), !exitChecked);
    QCOMPARE(Find<QCheckBox>(&page, "id1051")->isChecked(), flashChecked);
    QCOMPARE(Find<QCheckBox>(&page, "id1052")->isChecked(), iconFlashChecked);
}

void TestPagesSettings::systemPageWritesAtEachClick()
{
    ScratchDir scratch;
    scratch.writeText(kIni, QStringLiteral("[bob]\nFontName=宋体\n"));
    CSysSetFormPage page(kIni, QStringLiteral("bob"));
    page.Load();
    page.show();
    // Opened once before any click, and no Apply or Save is called on the page, so each compare
    // below expects the value to be stored as soon as the click happens.
    const CIniFile ini(kIni);

    // The section starts without IsFlash, so the first click turns the box on and stores "1", and
    // the second click stores "0".
    Find<QCheckBox>(&page, "id1051")->click();
    QCOMPARE(ini.ReadString(QStringLiteral("bob"), QStringLiteral("IsFlash")), QStringLiteral("1"));
    Find<QCheckBox>(&page, "id1051")->click();
    QCOMPARE(ini.ReadString(QStringLiteral("bob"), QStringLiteral("IsFlash")), QStringLiteral("0"));
    Find<QCheckBox>(&page, "id1052")->click();
    // The stored flag reads back as the integer 1 as well as the string "1".
    QCOMPARE(ini.ReadInt(QStringLiteral("bob"), QStringLiteral("IsIconFlash")), 1);

    Find<QRadioButton>(&page, "id1048")->click();
    QCOMPARE(ini.ReadString(QStringLiteral("bob"), QStringLiteral("IsCloseExit")), QStringLiteral("1"));
    Find<QRadioButton>(&page, "id1047")->click();
    QCOMPARE(ini.ReadString(QStringLiteral("bob"), QStringLiteral("IsCloseExit")), QStringLiteral("0"));
}

void TestPagesSettings::passwordChecksStopBeforeSending_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");

    // Each row breaks exactly one rule, and the tip's anchor, title, text and icon show which
    // rule; only the mismatch row uses the error icon.
    const int warning = CBalloonTip::kWarning;
    QTest::newRow("old empty") << "" << "secret1" << "secret1" << "id1002" << "旧密码"
                               << "请输入用户旧密码！" << warning;
    // 20 characters is one more than the 19 that the message allows.
    QTest::newRow("old too long for the record") << QString(20, QLatin1Char('o')) << "secret1"
                                                 << "secret1" << "id1002" << "旧密码"
                                                 << "旧密码不能超过19个字符！" << warning;
    QTest::newRow("new empty") << "old-pw" << "" << "" << "id1008" << "新密码"
                               << "请输入用户新密码！" << warning;
    // Length is counted in bytes: 5 ASCII characters make 5 bytes, below the minimum of 6.
    QTest::newRow("new 5 ASCII") << "old-pw" << "abcde" << "abcde" << "id1008" << "密码"
                                 << "密码长度最小为6，最大为16！" << warning;
    // Nine characters pass a character count, but at 2 bytes each they make 18 bytes, above the
    // maximum of 16.
    QTest::newRow("new 9 Chinese = 18 bytes") << "old-pw" << "一二三四五六七八九" << "一二三四五六七八九"
                                              << "id1008" << "密码" << "密码长度最小为6，最大为16！"
                                              << warning;
    QTest::newRow("repeat empty") << "old-pw" << "abcdef" << "" << "id1044" << "确认密码"
                                  << "请再输入一遍用户新密码！" << warning;
    // The comparison is case-sensitive, so abcdef and abcdeF count as different.
    QTest::newRow("repeat differs") << "old-pw" << "abcdef" << "abcdeF" << "id1044" << "确认密码"
                                    << "两次输入的密码不一致，请重新输入！" << int(CBalloonTip::kError);
}

void TestPagesSettings::passwordChecksStopBeforeSending()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, repeated);
    QFETCH(QString, field);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, icon);

    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    CSetPswFormPage page(*f.session);
    page.show();
    Find<QLineEdit>(&page, "id1002")->setText(oldPassword);
    Find<QLineEdit>(&page, "id1008")->setText(newPassword);
    Find<QLineEdit>(&page, "id1044")->setText(repeated);
    // Apply returns false when any check fails.
    QVERIFY(!page.Apply());

    CBalloonTip *tip = CBalloonTip::Current();
    QVERIFY(tip);
    QCOMPARE(tip->Anchor()->objectName(), field);
    QCOMPARE(tip->Title(), title);
    QCOMPARE(tip->Text(), text);
    QCOMPARE(tip->IconNumber(), icon);
    // The fields keep what was typed.
    QCOMPARE(Find<QLineEdit>(&page, "id1008")->text(), newPassword);

    // Nothing went out: the first record the server sees is the valid request made now.
    Find<QLineEdit>(&page, "id1002")->setText(QStringLiteral("old-pw"));
    // The fields are corrected on the same page, so this Apply is the first one that passes the
    // checks.
    Find<QLineEdit>(&page, "id1008")->setText(QStringLiteral("new-pw1"));
    Find<QLineEdit>(&page, "id1044")->setText(QStringLiteral("new-pw1"));
    QVERIFY(page.Apply());
    QVERIFY(f.server.WaitForRecords(1));
    QCOMPARE(f.server.Received().size(), 1);
    // The record carries the scrambled form of the corrected old password, not of any row's value,
    // so it comes from this second attempt.
    QCOMPARE(f.server.Received().first().password(), ScramblePassword(QStringLiteral("old-pw")));
}

void TestPagesSettings::passwordAnswersDecideTheFields_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cleared");
    // Only kPasswordChanged clears the three fields; the other answers keep the text so the user
    // can correct it.
    QTest::newRow("changed") << int(kPasswordChanged) << true;
    QTest::newRow("old password wrong") << int(kPasswordOldWrong) << false;
    QTest::newRow("not saved") << int(kPasswordNotSaved) << false;
}

void TestPagesSettings::passwordAnswersDecideTheFields()
{
    QFETCH(int, answer);
    QFETCH(bool, cleared);

    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    CSetPswFormPage page(*f.session);
    // Surrounding spaces are trimmed before scrambling, because the record must carry the scramble
    // of "old-pw" without them.
    Find<QLineEdit>(&page, "id1002")->setText(QStringLiteral("  old-pw "));
    // Mixed text counts 3×2 + 2 = 8 bytes, inside the 6 to 16 range, so the checks pass.
    Find<QLineEdit>(&page, "id1008")->setText(QStringLiteral("新密码ab"));
    Find<QLineEdit>(&page, "id1044")->setText(QStringLiteral("新密码ab"));
    QVERIFY(page.Apply());
    QVERIFY(f.server.WaitForRecords(1));
    const PacketInfo sent = f.server.Received().first();
    QCOMPARE(sent.code(), qint32(kChangePassword));
    QCOMPARE(sent.userName(), QStringLiteral("alice"));
    QCOMPARE(sent.password(), ScramblePassword(QStringLiteral("old-pw")));
    // The new password travels scrambled in the record's text, and the old one travels in its
    // password.
    QCOMPARE(sent.text(), ScramblePassword(QStringLiteral("新密码ab")));

    // The fields are compared right after Deliver returns, so the page must have handled the
    // answer by then.
    QVERIFY(f.Deliver(FakeServer::Record(answer)));
    QCOMPARE(Find<QLineEdit>(&page, "id1002")->text().isEmpty(), cleared);
    QCOMPARE(Find<QLineEdit>(&page, "id1008")->text().isEmpty(), cleared);
    QCOMPARE(Find<QLineEdit>(&page, "id1044")->text().isEmpty(), cleared);
}

void TestPagesSettings::closingTheSheetForgetsTypedPasswords()
{
    ScratchDir scratch;
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    CKestwickSettingsSheet sheet(*f.session, kIni);
    // The first pass closes with reject and the second with accept, and both must empty the typed
    // password fields.
    for (int ok = 0; ok < 2; ++ok) {
        // Index 1 is the password page, the same page as kPasswordPage.
        sheet.SetStartPage(1);
        sheet.open();
        Find<QLineEdit>(sheet.PasswordPage(), "id1002")->setText(QStringLiteral("typed"));
        Find<QLineEdit>(sheet.PasswordPage(), "id1044")->setText(QStringLiteral("typed"));
        if (ok)
            sheet.accept();
        else
            sheet.reject();
        // The sheet and its pages outlive each closing, so the same page object is read after
        // reject or accept.
        QCOMPARE(Find<QLineEdit>(sheet.PasswordPage(), "id1002")->text(), QString());
        QCOMPARE(Find<QLineEdit>(sheet.PasswordPage(), "id1044")->text(), QString());
    }
}

void TestPagesSettings::noticeSubmitRules_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("refusal"); // the start of the box's text, or "balloon"

    QTest::newRow("both filled") << "周末聚餐" << "周六晚上七点" << true << "";
    // An empty title together with empty content is accepted and sent; the row name calls this
    // deleting the notice.
    QTest::newRow("both empty deletes") << "" << "" << true << "";
    // "/#" is allowed in the content, unlike in the title.
    QTest::newRow("content with /#") << "标题" << "a/#b" << true << "";
    // 299 characters is the longest content that is sent; 300 is refused below.
    QTest::newRow("content of 299") << "t" << QString(299, QLatin1Char('x')) << true << "";
    QTest::newRow("title only") << "标题" << "" << false << "请输入公告标题和公告内容";
    QTest::newRow("content only") << "" << "内容" << false << "请输入公告标题和公告内容";
    QTest::newRow("title with /#") << "a/#b" << "内容" << false << "balloon";
    QTest::newRow("content of 300 would arrive cut") << "t" << QString(300, QLatin1Char('x'))
                                                     << false << "公告内容最多只能有299个字符";
}

void TestPagesSettings::noticeSubmitRules()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(bool, sent);
    QFETCH(QString, refusal);

    MessageBoxRecorder boxes;
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    CMyNoticeFormPage page(*f.session);
    page.show();
    Find<QLineEdit>(&page, "id1039")->setText(title);
    Find<QPlainTextEdit>(&page, "id1002")->setPlainText(content);
    // Submit returns whether a record went out, and the submit button is disabled exactly when it
    // did.
    QCOMPARE(page.Submit(), sent);
    QCOMPARE(Find<QPushButton>(&page, "id1040")->isEnabled(), !sent);

    // The marker "balloon" selects the tip check; any other non-empty value is the expected start
    // of a message box text.
    if (refusal == QLatin1String("balloon")) {
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Anchor()->objectName(), QStringLiteral("id1039"));
        QCOMPARE(CBalloonTip::Current()->Text(), QStringLiteral("公告标题不能出现“/#”内容，谢谢配合！！"));
    } else if (!refusal.isEmpty()) {
        QCOMPARE(boxes.requests.size(), 1);
        // startsWith allows the box text to go on after the expected start, and QVERIFY2 prints
        // the whole text if it does not match.
        QVERIFY2(boxes.requests.first().text.startsWith(refusal), qPrintable(boxes.requests.first().text));
        // The input is kept as typed.
        QCOMPARE(Find<QPlainTextEdit>(&page, "id1002")->toPlainText(), content);
    }
    // Refused rows stop here because no record should reach the server.
    if (!sent)
        return;
    QVERIFY(f.server.WaitForRecords(1));
    const PacketInfo record = f.server.Received().first();
    QCOMPARE(record.code(), qint32(kUpdateNotice));
    QCOMPARE(record.userName(), QStringLiteral("alice"));
    QCOMPARE(record.title(), title);
    // Title and content reach the server as typed, including "/#" in the content and all 299
    // characters.
    QCOMPARE(record.text(), content);
}

void TestPagesSettings::noticeButtonWaitsForTheAnswer()
{
    ScratchDir scratch;
    MessageBoxRecorder boxes;
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    // The session state is preset before the sheet opens, and the notice page fills its two fields
    // from it.
    f.state.m_strNoticeTitle = QStringLiteral("旧标题");
    f.state.m_strNoticeContent = QStringLiteral("旧内容");
    CKestwickSettingsSheet sheet(*f.session, kIni);
    sheet.SetStartPage(0);
    sheet.open();
    QWidget *page = sheet.NoticePage();
    QCOMPARE(Find<QLineEdit>(page, "id1039")->text(), QStringLiteral("旧标题"));
    QCOMPARE(Find<QPlainTextEdit>(page, "id1002")->toPlainText(), QStringLiteral("旧内容"));
    auto *submit = Find<QPushButton>(page, "id1040");

    // Refused: stays disabled while the sheet is open.
    Find<QLineEdit>(page, "id1039")->setText(QStringLiteral("新标题"));
    // Clicking the button, rather than calling Submit, checks that the button itself disables once
    // the request is sent.
    QTest::mouseClick(submit, Qt::LeftButton);
    QVERIFY(!submit->isEnabled());
    // After kNoticeNotUpdated the button stays disabled and the state keeps the old title.
    QVERIFY(f.Deliver(FakeServer::Record(kNoticeNotUpdated)));
    QVERIFY(!submit->isEnabled());
    QCOMPARE(f.state.m_strNoticeTitle, QStringLiteral("旧标题"));
    sheet.reject();
    // Reopening the sheet is what enables the button again after a refusal.
    sheet.open();
    QVERIFY(submit->isEnabled());

    // Accepted: enabled again, and the own notice takes the sent text.
    Find<QLineEdit>(page, "id1039")->setText(QStringLiteral("新标题"));
    QTest::mouseClick(submit, Qt::LeftButton);
    QVERIFY(!submit->isEnabled());
    QVERIFY(f.Deliver(FakeServer::Record(kNoticeUpdated)));
    // kNoticeUpdated enables the button again without reopening the sheet.
    QVERIFY(submit->isEnabled());
    QCOMPARE(f.state.m_strNoticeTitle, QStringLiteral("新标题"));
    // Only the title was edited, so the content that was sent, and is now stored, is still the old
    // content.
    QCOMPARE(f.state.m_strNoticeContent, QStringLiteral("旧内容"));
    sheet.reject();
}

void TestPagesSettings::noticeFieldWarnsAboutBytesWhenLeft()
{
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    CMyNoticeFormPage page(*f.session);
    page.show();
    // The check depends on focus moving between fields, which needs an exposed and active window.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    auto *title = Find<QLineEdit>(&page, "id1039");
    auto *content = Find<QPlainTextEdit>(&page, "id1002");

    // 21 Chinese characters fit the 40-character limit of typing, but not 40 bytes.
    title->setFocus();
    // 21 characters at 2 bytes each make 42 bytes, two over the 40-byte limit.
    title->setText(QString(21, QChar(0x4E2D)));
    QCOMPARE(title->text().size(), 21);
    content->setFocus();
    // The tip appears only after the focus change has been handled, so the check retries while
    // events run.
    QTRY_VERIFY(CBalloonTip::Current());
    QCOMPARE(CBalloonTip::Current()->Anchor(), title);
    QCOMPARE(CBalloonTip::Current()->Title(), QStringLiteral("输入限制"));
    QCOMPARE(CBalloonTip::Current()->Text(), QStringLiteral("只能输入40字节以内的文字！"));
    // The title field takes the focus back so the user can shorten the text.
    QTRY_VERIFY(title->hasFocus());

    // 20 of them are exactly 40 bytes: no tip, and the focus stays where it went.
    CBalloonTip::HideCurrent();
    title->setText(QString(20, QChar(0x4E2D)));
    content->setFocus();
    // Pending events run once before the checks, so a tip raised by the focus change would already
    // be shown.
    QTest::qWait(0);
    QVERIFY(!CBalloonTip::Current());
    QVERIFY(content->hasFocus());
}

void TestPagesSettings::noticeContentTakesAtMost300Characters()
{
    SessionFixture f;
    QVERIFY(f.Open(QStringLiteral("alice"), QStringLiteral("alice,")));
    CMyNoticeFormPage page(*f.session);
    auto *content = Find<QPlainTextEdit>(&page, "id1002");
    content->setPlainText(QString(299, QLatin1Char('a')));
    content->moveCursor(QTextCursor::End);
    content->insertPlainText(QStringLiteral("bcd"));
    // The text starts at 299 characters, so only the first inserted character fits, leaving
    // exactly 300 characters.
    QCOMPARE(content->toPlainText(), QString(299, QLatin1Char('a')) + QLatin1Char('b'));
}

void TestPagesSettings::noticeDetailOffersChatOnlyWithOnlineOthers_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("linkShown");

    QTest::newRow("online user") << "bob" << true << "当前用户状态：在线" << true;
    QTest::newRow("offline user") << "bob" << false << "当前用户状态：离线" << false;
    // The viewer's own notice shows no chat link, even while online.
    QTest::newRow("oneself") << "alice" << true << "当前用户状态：在线" << false;
}

void TestPagesSettings::noticeDetailOffersChatOnlyWithOnlineOthers()
{
    QFETCH(QString, owner);
    QFETCH(bool, online);
    QFETCH(QString, state);
    QFETCH(bool, linkShown);

    // The argument is the viewing user, and it is compared with the owner passed to SetNotice.
    CUserNoticeShow show(QStringLiteral("alice"));
    show.SetNotice(owner, QStringLiteral("2011-01-15"), QStringLiteral("Hi, all"),
                   QStringLiteral("内容"), online);
    show.show();
    QCOMPARE(show.windowTitle(), QStringLiteral("用户公告详情"));
    QCOMPARE(Find<QLineEdit>(&show, "id1008")->text(), owner);
    QCOMPARE(Find<QLineEdit>(&show, "id1054")->text(), QStringLiteral("2011-01-15"));
    QCOMPARE(Find<QLineEdit>(&show, "id1055")->text(), QStringLiteral("Hi, all"));
    QCOMPARE(Find<QPlainTextEdit>(&show, "id1056")->toPlainText(), QStringLiteral("内容"));
    QCOMPARE(Find<QLabel>(&show, "id1057")->text(), state);
    // isVisible can only be true after show(), which is why the dialog is shown before this check.
    QCOMPARE(Find<QLabel>(&show, "id1053")->isVisible(), linkShown);
    // Only shows: typing changes nothing.
    QTest::keyClicks(Find<QLineEdit>(&show, "id1055"), QStringLiteral("xyz"));
    QCOMPARE(Find<QLineEdit>(&show, "id1055")->text(), QStringLiteral("Hi, all"));
}

void TestPagesSettings::noticeDetailLinkEndsWithOk()
{
    CUserNoticeShow show(QStringLiteral("alice"));
    show.SetNotice(QStringLiteral("bob"), QStringLiteral("2011-01-16"), QStringLiteral("News"),
                   QStringLiteral("x"), true);
    show.open();
    QSignalSpy finished(&show, &QDialog::finished);
    // Emitting linkActivated directly stands for a click on the link.
    emit Find<QLabel>(&show, "id1053")->linkActivated(QStringLiteral("chat"));
    QCOMPARE(finished.size(), 1);
    // Following the link ends the dialog with Accepted.
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));

    show.open();
    // The id2 button ends the dialog with Rejected, the second result the spy records.
    QTest::mouseClick(Find<QPushButton>(&show, "id2"), Qt::LeftButton);
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished.last().first().toInt(), int(QDialog::Rejected));
}

QTEST_MAIN(TestPagesSettings)
#include "tst_pages_settings.moc"
