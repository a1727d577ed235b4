/*
 * Drives the login dialog against a fake server and checks what it shows, sends and saves. Each
 * test gets a fresh scratch working directory from init, so the address file one test writes never
 * reaches the next, and cleanup hides any balloon tip left showing. FillAndLogin types an address,
 * port, name and password and clicks the login button. LoginWindow pairs that with a listening
 * fake server, and IsIdle tells when an attempt has ended. Tests wait on the fake server's record
 * counts and on IsIdle rather than sleeping, so each reply is sent only after the login record has
 * arrived.
 */
#include "../core/FakeServer.h"
#include "CIniFile.h"
#include "CLoginForm.h"
#include "CLoginState.h"
#include "LoginTestHelpers.h"
#include "ScratchDir.h"

#include <QSignalSpy>
#include <QTest>

using Kestwick::CLoginForm;

class TestLoginForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void networkAreaHeights();
    void portCheck_data();
    void portCheck();
    void firstStartWritesDefaults();
    void savedAddressIsShown();
    void inputRefusedBeforeConnecting_data();
    void inputRefusedBeforeConnecting();
    void refusedLogins_data();
    void refusedLogins();
    void acceptedLoginSavesAddress();
    void connectionFailures_data();
    void connectionFailures();
    void closingWhileAttemptRunsIsSafe();

private:
    // Recreated in init and destroyed in cleanup, so each test function starts in an empty working
    // directory and reads the relative ini path from scratch.
    std::unique_ptr<ScratchDir> m_scratch;
};

namespace {
// The balloon text expected after any failed connection, whether the port refuses at once or never
// answers.
const QString kConnectTip = QStringLiteral("连接服务器失败，请检查“网络设置”IP地址和端口！");

// Fills the four fields by their ids and clicks the control with id 1, the login button. The
// address is always loopback, so only the port decides which server is reached.
void FillAndLogin(CLoginForm &form, quint16 port, const QString &name = QStringLiteral("alice"),
                  const QString &password = QStringLiteral("secret"))
{
    Control<QLineEdit>(&form, 1009)->setText(QStringLiteral("127.0.0.1"));
    Control<QLineEdit>(&form, 1008)->setText(QString::number(port));
    Control<QLineEdit>(&form, 1001)->setText(name);
    Control<QLineEdit>(&form, 1002)->setText(password);
    QTest::mouseClick(Control<QPushButton>(&form, 1), Qt::LeftButton);
}

// A shown login window whose login button has been clicked for a fake server.
struct LoginWindow {
    FakeServer server;
    CLoginState state;
    // Declared after state, so state is constructed before the form that takes it by reference and
    // destroyed after it.
    CLoginForm form{state};

    // Returns false only when the fake server cannot listen. Whether the login is refused or
    // accepted is left to the caller to check through the form, the tip and the server.
    bool Login(const QString &name = QStringLiteral("alice"),
               const QString &password = QStringLiteral("secret"))
    {
        if (!server.Listen())
            return false;
        form.show();
        FillAndLogin(form, server.Port(), name, password);
        return true;
    }
};

// An attempt has ended when the login button shows its idle caption again and both it and the
// button with id 1007 are enabled. refusedLogins shows that both are disabled while an attempt
// runs.
bool IsIdle(CLoginForm &form)
{
    auto *login = Control<QPushButton>(&form, 1);
    return login->text() == QStringLiteral("登录") && login->isEnabled()
        && Control<QPushButton>(&form, 1007)->isEnabled();
}
} // namespace

void TestLoginForm::init()
{
    m_scratch = std::make_unique<ScratchDir>();
    QVERIFY(m_scratch->isValid());
}

void TestLoginForm::cleanup()
{
    // Hides whatever tip the test left, so CurrentTip in the next test reads only what that test
    // caused.
    CBalloonTip::HideCurrent();
    m_scratch.reset();
}

void TestLoginForm::networkAreaHeights()
{
    CLoginState state;
    CLoginForm form(state);
    form.show();
    // The fresh, collapsed height. The button with id 1000 then toggles the network area.
    QCOMPARE(form.height(), 288);
    QCOMPARE(form.width(), CLoginForm::kWidth);
    auto *network = Control<QPushButton>(&form, 1000);
    // The area lies outside the collapsed window.
    QVERIFY(Control<QLineEdit>(&form, 1009)->geometry().top() >= 288);
    // Heights after each of four clicks: open, closed, open, closed. The closed height after a
    // toggle is 294, not the 288 of the fresh window, and the width never changes.
    const QList<int> heights = {375, 294, 375, 294};
    for (int expected : heights) {
        QTest::mouseClick(network, Qt::LeftButton);
        QCOMPARE(form.height(), expected);
        QCOMPARE(form.width(), CLoginForm::kWidth);
    }
    // With the area open, the address field lies wholly inside the 375-pixel window.
    QVERIFY(Control<QLineEdit>(&form, 1009)->geometry().bottom() < 375);
}

void TestLoginForm::portCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("tip");

    // Any value above 65535 is expected to be replaced by 65535 with a warning tip. This must also
    // hold for text too long for a 64-bit integer.
    QTest::newRow("70000") << "70000" << "65535" << true;
    QTest::newRow("65536") << "65536" << "65535" << true;
    QTest::newRow("beyond 64 bits") << "99999999999999999999999" << "65535" << true;
    QTest::newRow("65535") << "65535" << "65535" << false;
    QTest::newRow("80 passes") << "80" << "80" << false;
    // Letters are dropped as they are typed, so 8a0 ends as 80 and no tip shows.
    QTest::newRow("letters cannot be typed") << "8a0" << "80" << false;
}

void TestLoginForm::portCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, tip);

    CLoginState state;
    CLoginForm form(state);
    form.show();
    auto *port = Control<QLineEdit>(&form, 1008);
    // Cleared first because the form starts with a port from the ini file or its default, and
    // keyClicks would append to it.
    port->clear();
    QTest::keyClicks(port, typed);
    QCOMPARE(port->text(), shown);
    const ShownTip balloon = CurrentTip();
    // Rows without a tip only require that no balloon text shows; anchor and title are not
    // compared.
    if (!tip) {
        QCOMPARE(balloon.text, QString());
        return;
    }
    QCOMPARE(balloon.anchor, QStringLiteral("id1008"));
    QCOMPARE(balloon.title, QStringLiteral("端口"));
    QCOMPARE(balloon.text, QStringLiteral("端口只能在1024~65535之间"));
    QCOMPARE(balloon.icon, int(CBalloonTip::kWarning));
}

void TestLoginForm::firstStartWritesDefaults()
{
    // One state serves both forms, so the second form sees what the first form's construction
    // wrote to the file.
    CLoginState state;
    {
        CLoginForm form(state);
        // With no ini file, the form shows the loopback address and port 2256.
        QCOMPARE(Control<QLineEdit>(&form, 1009)->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(Control<QLineEdit>(&form, 1008)->text(), QStringLiteral("2256"));
    }
    CIniFile ini(QStringLiteral("ini/c_ip.ini"));
    QCOMPARE(ini.ReadString(QStringLiteral("IPADDRESS"), QStringLiteral("ip")),
             QStringLiteral("127.0.0.1"));
    // The port saved on first start is 0 while the field shows 2256. acceptedLoginSavesAddress
    // shows that the real port is written only after an accepted login.
    QCOMPARE(ini.ReadString(QStringLiteral("IPADDRESS"), QStringLiteral("port")), QStringLiteral("0"));
    // Before any successful login the next start shows the 0 of the file.
    CLoginForm second(state);
    QCOMPARE(Control<QLineEdit>(&second, 1008)->text(), QStringLiteral("0"));
}

void TestLoginForm::savedAddressIsShown()
{
    // Written before the form exists, so its constructor reads these values from the file.
    CIniFile ini(QStringLiteral("ini/c_ip.ini"));
    ini.WriteString(QStringLiteral("IPADDRESS"), QStringLiteral("ip"), QStringLiteral("10.1.2.3"));
    ini.WriteInt(QStringLiteral("IPADDRESS"), QStringLiteral("port"), 3000);
    CLoginState state;
    CLoginForm form(state);
    QCOMPARE(Control<QLineEdit>(&form, 1009)->text(), QStringLiteral("10.1.2.3"));
    QCOMPARE(Control<QLineEdit>(&form, 1008)->text(), QStringLiteral("3000"));
    QCOMPARE(form.m_dwServerIP, quint32(0x0A010203));
}

void TestLoginForm::inputRefusedBeforeConnecting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("text");

    // Each row must be refused before any connection: the tip anchors on the field at fault and
    // the form stays idle.
    QTest::newRow("empty name") << "" << "pw" << "id1001" << "请输入用户名！";
    QTest::newRow("empty password") << "alice" << "" << "id1002" << "请输入密码！";
    // Twenty characters is one more than the 19 allowed. The fields themselves accept all 20, as
    // the end of the test checks.
    QTest::newRow("20-character name") << QString(20, QLatin1Char('a')) << "pw" << "id1001"
                                       << "用户名不能超过19个字符！";
    QTest::newRow("20-character password") << "alice" << QString(20, QLatin1Char('p')) << "id1002"
                                           << "密码不能超过19个字符！";
}

void TestLoginForm::inputRefusedBeforeConnecting()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, anchor);
    QFETCH(QString, text);

    LoginWindow w;
    // Login still returns true here, because it only reports that the fake server is listening.
    QVERIFY(w.Login(name, password));
    QCOMPARE(CurrentTip().anchor, anchor);
    QCOMPARE(CurrentTip().text, text);
    QVERIFY(!w.form.IsAttemptRunning());
    QVERIFY(IsIdle(w.form));
    // Nothing cut: the fields keep every character.
    QCOMPARE(Control<QLineEdit>(&w.form, 1001)->text(), name);
    QCOMPARE(Control<QLineEdit>(&w.form, 1002)->text(), password);
}

void TestLoginForm::refusedLogins_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("text");

    // The refusals about the user anchor on the name field, and the wrong password anchors on the
    // password field.
    QTest::newRow("2") << int(kLoginAlreadyOnline) << "id1001" << "用户已登录，不能重复登录！";
    QTest::newRow("3") << int(kLoginNoSuchUser) << "id1001" << "用户不存在，请重新输入！";
    QTest::newRow("4") << int(kLoginWrongPassword) << "id1002" << "用户密码错误，请重新输入！";
    // A reply code the login does not handle, here the registration success code, ends the attempt
    // with no tip at all.
    QTest::newRow("other code: silent") << int(kRegisterOk) << "" << "";
}

void TestLoginForm::refusedLogins()
{
    QFETCH(int, code);
    QFETCH(QString, anchor);
    QFETCH(QString, text);

    LoginWindow w;
    QVERIFY(w.Login());
    // While it runs: the button says so, login and registration wait, the rest works.
    QCOMPARE(Control<QPushButton>(&w.form, 1)->text(), QStringLiteral("连接中··"));
    QVERIFY(!Control<QPushButton>(&w.form, 1)->isEnabled());
    QVERIFY(!Control<QPushButton>(&w.form, 1007)->isEnabled());
    QVERIFY(Control<QPushButton>(&w.form, 1000)->isEnabled());

    // The login record must arrive before the reply is sent, so the reply always answers a client
    // that has already asked.
    QVERIFY(w.server.WaitForRecords(1));
    // The record's password field is expected to hold the fixed text TREECS, not the typed
    // password.
    QCOMPARE(w.server.Received().first().password(), QStringLiteral("TREECS"));
    w.server.Send(FakeServer::Record(code, QStringLiteral("alice")));
    // Polls for up to the fake server's wait time until the buttons are idle again.
    QTRY_VERIFY_WITH_TIMEOUT(IsIdle(w.form), FakeServer::kWaitMs);
    QCOMPARE(CurrentTip().anchor, anchor);
    QCOMPARE(CurrentTip().text, text);
    // The icon is compared only when a tip is expected; the silent row shows no balloon.
    if (!text.isEmpty())
        QCOMPARE(CurrentTip().icon, int(CBalloonTip::kError));
    QCOMPARE(Control<QLineEdit>(&w.form, 1001)->text(), QStringLiteral("alice"));
    QVERIFY(w.form.isVisible());
    // After a refusal the client is expected to drop its connection, which the server sees as the
    // client going away.
    QVERIFY(w.server.WaitForClientGone());
}

void TestLoginForm::acceptedLoginSavesAddress()
{
    LoginWindow w;
    // The spy is set up before Login, so a finish during or after the click is not missed.
    QSignalSpy finished(&w.form, &QDialog::finished);
    QVERIFY(w.Login());
    QVERIFY(w.server.WaitForRecords(1));
    // An accepted reply whose text lists the online users, with its password field set to 1.
    PacketInfo reply = FakeServer::Record(kLoginAccepted, QStringLiteral("alice"),
                                          QStringLiteral("alice,"));
    reply.setPassword(QStringLiteral("1"));
    w.server.Send(reply);
    QVERIFY(finished.wait(FakeServer::kWaitMs));
    QCOMPARE(finished.first().at(0).toInt(), int(QDialog::Accepted));
    // Acceptance is expected to leave the state connected and holding the user name.
    QVERIFY(w.state.IsConnected());
    QCOMPARE(w.state.m_strUserName, QStringLiteral("alice"));

    // Only an accepted login replaces the first-start port 0 with the port actually used.
    CIniFile ini(QStringLiteral("ini/c_ip.ini"));
    QCOMPARE(ini.ReadString(QStringLiteral("IPADDRESS"), QStringLiteral("ip")),
             QStringLiteral("127.0.0.1"));
    QCOMPARE(ini.ReadInt(QStringLiteral("IPADDRESS"), QStringLiteral("port")),
             int(w.server.Port()));
}

void TestLoginForm::connectionFailures_data()
{
    QTest::addColumn<bool>("silent");
    // A port that refuses connections ends the attempt quickly.
    QTest::newRow("nobody listening") << false;
    // With the window's own timeout: it gives up after a few seconds instead of hanging.
    QTest::newRow("address does not answer") << true;
}

void TestLoginForm::connectionFailures()
{
    QFETCH(bool, silent);

    // Opens a port that either refuses at once or takes the connection and stays silent; both must
    // end with the same tip.
    UnreachablePort unreachable;
    QVERIFY(unreachable.Open(silent));
    const quint16 port = unreachable.Port();
    CLoginState state;
    CLoginForm form(state);
    form.show();
    FillAndLogin(form, port);
    // Checked right after the click: the attempt must still be running, even when the port
    // refuses.
    QVERIFY(form.IsAttemptRunning());
    // For the silent row this requires the form's own timeout to end the attempt within
    // FakeServer::kWaitMs.
    QTRY_VERIFY_WITH_TIMEOUT(IsIdle(form), FakeServer::kWaitMs);
    QCOMPARE(CurrentTip().anchor, QStringLiteral("id1044"));
    QCOMPARE(CurrentTip().title, QStringLiteral("错误提示"));
    QCOMPARE(CurrentTip().text, kConnectTip);
    // A failure leaves no socket in the state.
    QCOMPARE(state.m_sock, nullptr);
    // Nothing saved after a failure.
    CIniFile ini(QStringLiteral("ini/c_ip.ini"));
    // 0 is what first start writes, so any port saved by the failed attempt would show here.
    QCOMPARE(ini.ReadInt(QStringLiteral("IPADDRESS"), QStringLiteral("port")), 0);
}

void TestLoginForm::closingWhileAttemptRunsIsSafe()
{
    FakeServer server;
    QVERIFY(server.Listen());
    CLoginState state;
    // Created on the heap so the test decides when it is deleted: only after the late reply has
    // been sent.
    auto *form = new CLoginForm(state);
    QSignalSpy finished(form, &QDialog::finished);
    form->show();
    FillAndLogin(*form, server.Port());
    QVERIFY(server.WaitForRecords(1));
    // Rejected while the server holds the login record unanswered.
    form->reject();
    QCOMPARE(finished.first().at(0).toInt(), int(QDialog::Rejected));
    // Rejecting ends the running attempt at once.
    QVERIFY(!form->IsAttemptRunning());
    // The late reply finds nobody; then the window goes.
    server.Send(FakeServer::Record(kLoginAccepted, QStringLiteral("alice"), QStringLiteral("alice,")));
    // The client must disconnect by itself before the form is deleted.
    QVERIFY(server.WaitForClientGone());
    delete form;
    QCOMPARE(state.m_sock, nullptr);
    // Exactly one finish: the late accepted reply did not accept the dialog a second time.
    QCOMPARE(finished.size(), 1);
}

QTEST_MAIN(TestLoginForm)
#include "tst_login_form.moc"
