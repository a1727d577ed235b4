// The administrator's login form, driven through its controls: the password checks, the fixed
// name, the first run and the refused accounts, and the agreement that cannot be edited.
#include "CLoginForm.h"
#include "CReadLook.h"
#include "MessageBoxRecorder.h"
#include "ServerFixture.h"

#include "CBalloonTip.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using Dunmoor::CLoginForm;

// Each test builds its own CLoginForm and works it through child widgets found by object name.
// Message boxes go to a MessageBoxRecorder, so nothing waits on a modal box.
class TestLoginForm : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void passwordLength_data();
    void passwordLength();
    void nameFieldStaysAdmin_data();
    void nameFieldStaysAdmin();
    void firstRunCreatesAdministrator();
    void refusedAccounts_data();
    void refusedAccounts();
    void agreementCannotBeEdited();

private:
    // Looks a QLineEdit up by object name among the form's descendants. It gives nullptr when no
    // child matches, and callers use the result directly.
    static QLineEdit *field(CLoginForm &form, const char *id)
    {
        return form.findChild<QLineEdit *>(QString::fromLatin1(id));
    }
    // Types the password and presses 登录.
    static void logIn(CLoginForm &form, const QString &password)
    {
        // setText replaces the whole text at once with no key events. The click on the button
        // named id1 then submits.
        field(form, "id1001")->setText(password);
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("id1")), Qt::LeftButton);
    }
};

// Qt Test calls this after every test function and every data row. Hiding the balloon stops
// CBalloonTip::Current() in the next row from finding a tip left by the previous one.
void TestLoginForm::cleanup()
{
    CBalloonTip::HideCurrent();
}

// Length counts one byte per ASCII character and two per Chinese character, and 6 to 16 inclusive
// is accepted. For example, 服务器管理员密码 has 8 characters, counts as 16 and is accepted. 密码1 has only
// 3 characters but counts 2+2+1 = 5, so it is refused. A plain QString length would give the wrong
// answer for both.
void TestLoginForm::passwordLength_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("5 bytes") << QStringLiteral("abcde") << false;
    QTest::newRow("6 bytes") << QStringLiteral("abcdef") << true;
    QTest::newRow("16 bytes") << QStringLiteral("abcdefghijklmnop") << true;
    QTest::newRow("17 bytes") << QStringLiteral("abcdefghijklmnopq") << false;
    QTest::newRow("3 Chinese = 6 bytes") << QStringLiteral("管理员") << true;
    QTest::newRow("8 Chinese = 16 bytes") << QStringLiteral("服务器管理员密码") << true;
    QTest::newRow("9 Chinese = 18 bytes") << QStringLiteral("服务器管理员的密码") << false;
    QTest::newRow("2 Chinese + 1 = 5 bytes") << QStringLiteral("密码1") << false;
}

void TestLoginForm::passwordLength()
{
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    // The database file is looked for under this directory afterwards. Because each row starts
    // with a fresh directory, the file can exist only if this login created it.
    ScratchDir scratch;
    QVERIFY(scratch.isValid());
    // An accepted login here is also a first run, which shows a box, as
    // firstRunCreatesAdministrator checks. The recorder answers that box with OK instead of
    // blocking.
    MessageBoxRecorder boxes;
    CLoginForm form;
    form.show();
    logIn(form, password);

    // A refused login never calls accept, so result() keeps QDialog's initial Rejected value. The
    // comparison therefore reduces to whether acceptance was reached.
    QCOMPARE(form.result() == QDialog::Accepted, accepted);
    QCOMPARE(QFile::exists(scratch.filePath(QStringLiteral("data/allUsers.db"))), accepted);
    if (accepted) {
        QCOMPARE(form.AdminName(), QStringLiteral("admin"));
        return;
    }
    CBalloonTip *tip = CBalloonTip::Current();
    QVERIFY(tip);
    QCOMPARE(tip->Anchor(), field(form, "id1001"));
    QCOMPARE(tip->Title(), QStringLiteral("密码"));
    QCOMPARE(tip->Text(), password.isEmpty() ? QStringLiteral("请输入管理员密码！")
                                             : QStringLiteral("密码长度最小为6，最大为16！"));
    // The icon is 5 for these input checks, against 6 for the refused accounts below.
    QCOMPARE(tip->IconNumber(), 5);
    // The form stays open with the field as typed.
    QVERIFY(form.isVisible());
    // Refusal does not clear the password field.
    QCOMPARE(field(form, "id1001")->text(), password);
}

void TestLoginForm::nameFieldStaysAdmin_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("typed") << QStringLiteral("type");
    QTest::newRow("pasted") << QStringLiteral("paste");
    QTest::newRow("cleared") << QStringLiteral("clear");
    QTest::newRow("set") << QStringLiteral("set");
}

// The "set" row changes the text from code rather than from the keyboard. The name must therefore
// be held at the widget level, not only against user input.
void TestLoginForm::nameFieldStaysAdmin()
{
    QFETCH(QString, how);
    CLoginForm form;
    form.show();
    QLineEdit *name = field(form, "id1022");
    QCOMPARE(name->text(), QStringLiteral("admin"));
    name->setFocus();
    if (how == QLatin1String("type")) {
        QTest::keyClicks(name, QStringLiteral("root"));
    } else if (how == QLatin1String("paste")) {
        // This overwrites the system clipboard's text for the rest of the run.
        QApplication::clipboard()->setText(QStringLiteral("intruder"));
        name->selectAll();
        name->paste();
    } else if (how == QLatin1String("clear")) {
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
    } else {
        name->setText(QStringLiteral("bob"));
    }
    QCOMPARE(name->text(), QStringLiteral("admin"));
}

// One recorder spans both forms. The final count of 1 therefore shows that the first-run box
// appears only when no account exists yet.
void TestLoginForm::firstRunCreatesAdministrator()
{
    ServerFixture fixture;
    QVERIFY(fixture.scratch.isValid());
    MessageBoxRecorder boxes;
    CLoginForm form;
    form.show();
    logIn(form, QStringLiteral("secret1"));

    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(boxes.contains(
        QStringLiteral("这是您第一次运行Brellow服务器端\n管理员注册成功，请记住您的管理员账号！")));
    QCOMPARE(boxes.lastCaption(), QStringLiteral("登录成功提示"));
    // Type 0 is the value the form accepts as administrator. refusedAccounts sets 1 and 2, and
    // both are refused.
    QCOMPARE(fixture.column(QStringLiteral("admin"), QStringLiteral("type")), QStringLiteral("0"));
    QCOMPARE(fixture.column(QStringLiteral("admin"), QStringLiteral("noticedetail")), QString());
    QCOMPARE(fixture.column(QStringLiteral("admin"), QStringLiteral("loginip")), QString());
    // Stored hashed, never as typed.
    QVERIFY(fixture.column(QStringLiteral("admin"), QStringLiteral("password")) != QStringLiteral("secret1"));

    // The next start logs in against the stored account.
    CLoginForm again;
    again.show();
    logIn(again, QStringLiteral("secret1"));
    QCOMPARE(again.result(), int(QDialog::Accepted));
    QCOMPARE(boxes.requests.size(), 1);
}

// The columns decide where the balloon points. A wrong password anchors on the password field
// id1001. A wrong account type anchors on the name field id1022, even though the password is
// right.
void TestLoginForm::refusedAccounts_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("adminType");
    QTest::addColumn<QString>("anchorId");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("wrong password") << QStringLiteral("not-the-one") << 0 << QStringLiteral("id1001")
                                    << QStringLiteral("密码")
                                    << QStringLiteral("管理员密码错误，请重新输入！");
    QTest::newRow("muted administrator") << ServerFixture::adminPassword() << 2
                                         << QStringLiteral("id1022") << QStringLiteral("管理员")
                                         << QStringLiteral("你输入的不是管理员账户，请重新输入！");
    QTest::newRow("normal user type") << ServerFixture::adminPassword() << 1
                                      << QStringLiteral("id1022") << QStringLiteral("管理员")
                                      << QStringLiteral("你输入的不是管理员账户，请重新输入！");
}

void TestLoginForm::refusedAccounts()
{
    QFETCH(QString, password);
    QFETCH(int, adminType);
    QFETCH(QString, anchorId);
    QFETCH(QString, title);
    QFETCH(QString, text);
    ServerFixture fixture;
    QVERIFY(fixture.createDatabase());
    // ?1 and ?2 bind to the list in order. The "wrong password" row writes 0, the administrator
    // type seen in firstRunCreatesAdministrator, so only the password differs.
    QVERIFY(fixture.run("UPDATE UsersInfo SET type=?1 WHERE username=?2",
                        {adminType, QStringLiteral("admin")}));
    MessageBoxRecorder boxes;
    CLoginForm form;
    form.show();
    logIn(form, password);

    // The form stays open with its initial result, since nothing accepted it.
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QVERIFY(form.isVisible());
    CBalloonTip *tip = CBalloonTip::Current();
    QVERIFY(tip);
    QCOMPARE(tip->Anchor()->objectName(), anchorId);
    QCOMPARE(tip->Title(), title);
    QCOMPARE(tip->Text(), text);
    QCOMPARE(tip->IconNumber(), 6);
    // Refusals are reported only through the balloon, never through a message box.
    QVERIFY(boxes.requests.isEmpty());
    QCOMPARE(field(form, "id1001")->text(), password);
}

void TestLoginForm::agreementCannotBeEdited()
{
    CLoginForm form;
    form.show();
    bool opened = false;
    bool unchanged = false;
    QString shown;
    // The agreement runs modally; look at it from inside its own loop, then close it.
    QTimer::singleShot(0, &form, [&] {
        // findChild finds the agreement only as a descendant of the form. If it is not found,
        // opened stays false and the check after the click fails.
        auto *agreement = form.findChild<CReadLook *>();
        if (!agreement)
            return;
        opened = true;
        auto *text = agreement->findChild<QPlainTextEdit *>(QStringLiteral("id1000"));
        const QString before = text->toPlainText();
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("xyz"));
        QTest::keyClick(text, Qt::Key_Backspace);
        // The whole text is compared, so neither the typed characters nor the Backspace may have
        // any effect.
        unchanged = text->toPlainText() == before;
        shown = text->toPlainText();
        // Accepting ends the agreement's modal loop, which lets the click below return.
        agreement->accept();
    });
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("id1002")), Qt::LeftButton);
    QVERIFY(opened);
    QVERIFY(unchanged);
    // The text begins with a tab before the greeting.
    QVERIFY(shown.startsWith(QStringLiteral("\t欢迎使用Brellow局域网聊天工具")));
    QVERIFY(shown.contains(QStringLiteral("④使用过程中发现问题，请联系作者。")));
}

// QTEST_MAIN supplies main() with an application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestLoginForm)
#include "tst_login_form.moc"
