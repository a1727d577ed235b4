/*
 * Drives the registration dialog through its two stages: an agreement page whose button follows
 * the agree box, then an account form. The account form checks the name and passwords locally and
 * then sends a request to a FakeServer. Helpers in the anonymous namespace move to the form, fill
 * and submit it, and test whether the buttons are back at rest. A broken rule shows a balloon tip
 * on the offending field and starts no request. The server's answer either accepts the dialog or
 * restores the idle buttons with a tip on the name field, and later tests cover closing during a
 * request and success reported from the login window.
 */
#include "../core/FakeServer.h"
#include "CLoginForm.h"
#include "CLoginState.h"
#include "CRegisterForm.h"
#include "LoginTestHelpers.h"
#include "ScratchDir.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using Kestwick::CLoginForm;

class TestRegisterForm : public QObject
{
    Q_OBJECT

private slots:
    // Hides any tip after each row, so CurrentTip in the next row cannot see a tip left by an
    // earlier one.
    void cleanup();
    void agreementPage();
    void accountForm();
    void rulesPointAtTheirField_data();
    void rulesPointAtTheirField();
    void replies_data();
    void replies();
    void closingWhileRequestRunsIsSafe();
    void loginWindowReportsSuccess();
};

namespace {
void GoToAccountForm(CRegisterForm &form)
{
    // Ticking the agree box enables button 1, and clicking that button moves from the agreement to
    // the account form.
    Control<QCheckBox>(&form, 1018)->click();
    QTest::mouseClick(Control<QPushButton>(&form, 1), Qt::LeftButton);
}

void FillAndRegister(CRegisterForm &form, const QString &name, const QString &password,
                     const QString &confirmation)
{
    Control<QLineEdit>(&form, 1010)->setText(name);
    Control<QLineEdit>(&form, 1011)->setText(password);
    Control<QLineEdit>(&form, 1012)->setText(confirmation);
    // On the account form the same button 1 submits the registration.
    QTest::mouseClick(Control<QPushButton>(&form, 1), Qt::LeftButton);
}

// During a request button 1 shows a connecting text and both buttons are disabled; idle means
// button 1 shows its confirm text again and both buttons are enabled.
bool IsIdle(CRegisterForm &form)
{
    auto *ok = Control<QPushButton>(&form, 1);
    return ok->text() == QStringLiteral("确定") && ok->isEnabled()
        && Control<QPushButton>(&form, 2)->isEnabled();
}
} // namespace

void TestRegisterForm::cleanup()
{
    CBalloonTip::HideCurrent();
}

void TestRegisterForm::agreementPage()
{
    CRegisterForm form(FakeServer::Address(), 2256);
    form.show();
    auto *ok = Control<QPushButton>(&form, 1);
    auto *agree = Control<QCheckBox>(&form, 1018);
    auto *agreement = Control<QPlainTextEdit>(&form, 1013);
    QCOMPARE(form.windowTitle(), QStringLiteral("注册新用户"));
    QCOMPARE(ok->text(), QStringLiteral("下一步"));
    // The button stays disabled until the agreement box is ticked.
    QVERIFY(!ok->isEnabled());
    QCOMPARE(Control<QGroupBox>(&form, 1017)->title(), QStringLiteral("新用户协议"));
    // The account fields stay hidden while the agreement is shown.
    QVERIFY(!Control<QLineEdit>(&form, 1010)->isVisible());
    QVERIFY(agreement->toPlainText().contains(QStringLiteral("④使用过程中发现问题，请联系作者。")));
    QVERIFY(agreement->toPlainText().startsWith(QStringLiteral("\t欢迎使用Brellow局域网聊天工具")));

    agree->click();
    QVERIFY(ok->isEnabled());
    agree->click();
    QVERIFY(!ok->isEnabled());

    // Typing into the agreement changes nothing.
    QTest::keyClicks(agreement, QStringLiteral("xyz"));
    // The agreement box ignores typing, so it still holds exactly AgreementText().
    QCOMPARE(agreement->toPlainText(), CRegisterForm::AgreementText());
}

void TestRegisterForm::accountForm()
{
    CRegisterForm form(FakeServer::Address(), 2256);
    form.show();
    GoToAccountForm(form);
    QVERIFY(form.IsFormShown());
    QCOMPARE(Control<QGroupBox>(&form, 1017)->title(), QStringLiteral("新用户信息"));
    QCOMPARE(Control<QPushButton>(&form, 1)->text(), QStringLiteral("确定"));
    QVERIFY(!Control<QPlainTextEdit>(&form, 1013)->isVisible());
    QVERIFY(!Control<QCheckBox>(&form, 1018)->isVisible());
    for (int id : {1010, 1011, 1012})
        QVERIFY(Control<QLineEdit>(&form, id)->isVisible());
    // Only the password field 1011 is checked for password echo mode here.
    QCOMPARE(Control<QLineEdit>(&form, 1011)->echoMode(), QLineEdit::Password);
}

void TestRegisterForm::rulesPointAtTheirField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("text");

    // The name length is counted in bytes, and 3 is below the minimum of 4.
    QTest::newRow("3 bytes") << "abc" << "123456" << "123456" << "id1010"
                             << "注册的用户名长度控制在4-12个字节以内！";
    QTest::newRow("comma") << "alice,bob" << "123456" << "123456" << "id1010"
                           << "您输入了限制注册的字符，请使用中文字母或数字注册！";
    QTest::newRow("reserved word") << "myadmin" << "123456" << "123456" << "id1010"
                                   << "您输入了限制注册的名称，请重新输入其他名称！";
    QTest::newRow("short password") << "alice" << "12345" << "12345" << "id1011"
                                    << "密码长度最小为6，最大为16！";
    QTest::newRow("mismatch") << "alice" << "123456" << "654321" << "id1012"
                              << "两次输入的密码不一致，请重新输入！";
}

void TestRegisterForm::rulesPointAtTheirField()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, anchor);
    QFETCH(QString, text);

    // A broken rule must stop the form before any connection, so no request runs and the buttons
    // stay idle.
    CRegisterForm form(FakeServer::Address(), ClosedPort());
    form.show();
    GoToAccountForm(form);
    FillAndRegister(form, name, password, confirmation);
    QCOMPARE(CurrentTip().anchor, anchor);
    QCOMPARE(CurrentTip().text, text);
    QVERIFY(!form.IsRequestRunning());
    QVERIFY(IsIdle(form));
}

void TestRegisterForm::replies_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text"); // empty with code 6: registered

    QTest::newRow("6") << int(kRegisterOk) << "";
    QTest::newRow("7") << int(kRegisterNameTaken) << "用户名已存在，请注册其他名称！";
    QTest::newRow("8") << int(kRegisterFailed) << "注册失败，请重试一遍！";
    QTest::newRow("9") << int(kRegisterClosed) << "当前系统禁止注册新用户！";
}

void TestRegisterForm::replies()
{
    QFETCH(int, code);
    QFETCH(QString, text);

    FakeServer server;
    QVERIFY(server.Listen());
    CRegisterForm form(FakeServer::Address(), server.Port());
    QSignalSpy finished(&form, &QDialog::finished);
    form.show();
    GoToAccountForm(form);
    // The name's inner space reaches the server unchanged, as the userName compare expects.
    FillAndRegister(form, QStringLiteral("al ice"), QStringLiteral(" abcdef "),
                    QStringLiteral(" abcdef "));
    // As soon as the request starts, button 1 shows a connecting text and both buttons are
    // disabled.
    QCOMPARE(Control<QPushButton>(&form, 1)->text(), QStringLiteral("连接中··"));
    QVERIFY(!Control<QPushButton>(&form, 1)->isEnabled());
    QVERIFY(!Control<QPushButton>(&form, 2)->isEnabled());
    QVERIFY(server.WaitForRecords(1));
    QCOMPARE(server.Received().first().code(), qint32(kRegister));
    QCOMPARE(server.Received().first().userName(), QStringLiteral("al ice"));
    QCOMPARE(server.Received().first().password(), QStringLiteral("FDBECA"));
    server.Send(FakeServer::Record(code, QStringLiteral("al ice")));

    if (text.isEmpty()) {
        // kRegisterOk, the only row with empty text, accepts the dialog.
        QVERIFY(finished.wait(FakeServer::kWaitMs));
        QCOMPARE(finished.first().at(0).toInt(), int(QDialog::Accepted));
    } else {
        // Retries until the reply is handled and the buttons are back at rest.
        QTRY_VERIFY_WITH_TIMEOUT(IsIdle(form), FakeServer::kWaitMs);
        QCOMPARE(CurrentTip().anchor, QStringLiteral("id1010"));
        QCOMPARE(CurrentTip().title, QStringLiteral("用户名"));
        QCOMPARE(CurrentTip().text, text);
        QVERIFY(form.isVisible());
        // The dialog stays open with the name kept, so the user can change it and try again.
        QCOMPARE(Control<QLineEdit>(&form, 1010)->text(), QStringLiteral("al ice"));
    }
    // Whatever the answer, the registration connection is closed.
    QVERIFY(server.WaitForClientGone());
}

void TestRegisterForm::closingWhileRequestRunsIsSafe()
{
    FakeServer server;
    QVERIFY(server.Listen());
    // Allocated on the heap so it can be closed first and deleted only after the late reply has
    // been sent and the connection is gone.
    auto *form = new CRegisterForm(FakeServer::Address(), server.Port());
    form->show();
    GoToAccountForm(*form);
    FillAndRegister(*form, QStringLiteral("alice"), QStringLiteral("123456"),
                    QStringLiteral("123456"));
    QVERIFY(server.WaitForRecords(1));
    // Closing the form ends the running request before the server answers.
    form->close();
    QVERIFY(!form->IsRequestRunning());
    server.Send(FakeServer::Record(kRegisterOk));
    QVERIFY(server.WaitForClientGone());
    delete form;
}

void TestRegisterForm::loginWindowReportsSuccess()
{
    ScratchDir scratch;
    QVERIFY(scratch.isValid());
    MessageBoxRecorder boxes;
    FakeServer server;
    QVERIFY(server.Listen());
    CLoginState state;
    CLoginForm login(state);
    login.show();
    // The registration uses the address and port shown at that moment.
    Control<QLineEdit>(&login, 1008)->setText(QString::number(server.Port()));
    QTest::mouseClick(Control<QPushButton>(&login, 1007), Qt::LeftButton);
    // The login window keeps the dialog that the click opened, and RegisterForm returns it.
    CRegisterForm *form = login.RegisterForm();
    QVERIFY(form);
    GoToAccountForm(*form);
    FillAndRegister(*form, QStringLiteral("alice"), QStringLiteral("123456"),
                    QStringLiteral("123456"));
    QVERIFY(server.WaitForRecords(1));
    server.Send(FakeServer::Record(kRegisterOk));

    QTRY_COMPARE_WITH_TIMEOUT(boxes.requests.size(), 1, FakeServer::kWaitMs);
    QCOMPARE(boxes.requests.first().text, QStringLiteral("注册成功，请记住您的用户名和密码！"));
    QCOMPARE(boxes.requests.first().caption, QStringLiteral("注册成功"));
    QCOMPARE(boxes.requests.first().icon, MessageIcon::Information);
    QVERIFY(server.WaitForClientGone());
    // The login state's socket stays null, so registering did not leave a connection in the login
    // state.
    QCOMPARE(state.m_sock, nullptr);
}

QTEST_MAIN(TestRegisterForm)
#include "tst_register_form.moc"
