// Kestwick's login and registration windows against the real server core over loopback.

#include "../client/ui/LoginTestHelpers.h"
#include "CIniFile.h"
// By path: the server has a CLoginForm.h of its own.
#include "../../src/client/ui/CLoginForm.h"
#include "CLoginState.h"
#include "CRegisterForm.h"
#include "ServerFixture.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

using Kestwick::CLoginForm;

// Each test gets a fresh server from init with alice and bob; cleanup hides any balloon tip and
// drops the server.
class TestClientLogin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registerThenLogIn();
    void registrationRefusals_data();
    void registrationRefusals();
    void loginOutcomes_data();
    void loginOutcomes();
    void serverNotListening();

private:
    std::unique_ptr<ServerFixture> m_server;
};

namespace {
// Upper bound in milliseconds for each wait.
constexpr int kWaitMs = 20000;

// Idle means button 1 shows its login text again and is enabled, as it is after a refused attempt.
bool IsLoginIdle(CLoginForm &form)
{
    return Control<QPushButton>(&form, 1)->text() == QStringLiteral("登录")
        && Control<QPushButton>(&form, 1)->isEnabled();
}

// Fills address 1009, port 1008, name 1001 and password 1002, then clicks button 1.
void LogIn(CLoginForm &form, quint16 port, const QString &name, const QString &password)
{
    Control<QLineEdit>(&form, 1009)->setText(QStringLiteral("127.0.0.1"));
    Control<QLineEdit>(&form, 1008)->setText(QString::number(port));
    Control<QLineEdit>(&form, 1001)->setText(name);
    Control<QLineEdit>(&form, 1002)->setText(password);
    QTest::mouseClick(Control<QPushButton>(&form, 1), Qt::LeftButton);
}

void Register(CRegisterForm &form, const QString &name, const QString &password)
{
    // Button 1 is clicked twice: once after ticking 1018, before any field is filled, and again
    // after the name and both password fields are filled.
    Control<QCheckBox>(&form, 1018)->click();
    QTest::mouseClick(Control<QPushButton>(&form, 1), Qt::LeftButton);
    Control<QLineEdit>(&form, 1010)->setText(name);
    Control<QLineEdit>(&form, 1011)->setText(password);
    Control<QLineEdit>(&form, 1012)->setText(password);
    QTest::mouseClick(Control<QPushButton>(&form, 1), Qt::LeftButton);
}
} // namespace

void TestClientLogin::init()
{
    m_server = std::make_unique<ServerFixture>();
    QVERIFY(m_server->start());
    QVERIFY(m_server->addUser(QStringLiteral("alice"), QStringLiteral("alice-pw")));
    // bob gets 2 as an extra argument; the accepted, muted row shows that he then logs in muted.
    QVERIFY(m_server->addUser(QStringLiteral("bob"), QStringLiteral("bob-pw"), 2));
}

void TestClientLogin::cleanup()
{
    // Hides a tip left by this test, so that CurrentTip in the next test does not see it.
    CBalloonTip::HideCurrent();
    m_server.reset();
}

void TestClientLogin::registerThenLogIn()
{
    MessageBoxRecorder boxes;
    CLoginState state;
    CLoginForm login(state);
    QSignalSpy loginFinished(&login, &QDialog::finished);
    login.show();
    // Only the port field is set on the login form before button 1007 opens the register form.
    Control<QLineEdit>(&login, 1008)->setText(QString::number(m_server->port()));
    QTest::mouseClick(Control<QPushButton>(&login, 1007), Qt::LeftButton);
    QVERIFY(login.RegisterForm());
    QSignalSpy registered(login.RegisterForm(), &QDialog::finished);
    // Blanks around the password are not part of it.
    Register(*login.RegisterForm(), QStringLiteral("新人 abc"), QStringLiteral("  pass123  "));
    QVERIFY(registered.wait(kWaitMs));
    // The register dialog closes with Accepted, and one message box follows.
    QCOMPARE(registered.first().at(0).toInt(), int(QDialog::Accepted));
    QTRY_COMPARE_WITH_TIMEOUT(boxes.requests.size(), 1, kWaitMs);
    QCOMPARE(boxes.requests.first().caption, QStringLiteral("注册成功"));

    // The trimmed password is the one that logs in.
    LogIn(login, m_server->port(), QStringLiteral("新人 abc"), QStringLiteral("pass123"));
    QVERIFY(loginFinished.wait(kWaitMs));
    QCOMPARE(loginFinished.first().at(0).toInt(), int(QDialog::Accepted));
    QVERIFY(state.IsConnected());
    QCOMPARE(state.m_strUserName, QStringLiteral("新人 abc"));
    // The online list is the names, each followed by a comma; only the new user is online.
    QCOMPARE(state.m_strUserList, QStringLiteral("新人 abc,"));
    QCOMPARE(state.m_nMuted, 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_server->core->IsOnline(QStringLiteral("新人 abc")), kWaitMs);

    // After login, the address and port are saved to ini/c_ip.ini.
    CIniFile ini(QStringLiteral("ini/c_ip.ini"));
    QCOMPARE(ini.ReadString(QStringLiteral("IPADDRESS"), QStringLiteral("ip")),
             QStringLiteral("127.0.0.1"));
    QCOMPARE(ini.ReadInt(QStringLiteral("IPADDRESS"), QStringLiteral("port")),
             int(m_server->port()));
}

void TestClientLogin::registrationRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("switchedOff");
    QTest::addColumn<QString>("text");

    QTest::newRow("7 name taken") << "alice" << false << "用户名已存在，请注册其他名称！";
    QTest::newRow("9 switched off") << "carol" << true << "当前系统禁止注册新用户！";
}

void TestClientLogin::registrationRefusals()
{
    QFETCH(QString, name);
    QFETCH(bool, switchedOff);
    QFETCH(QString, text);

    // Registration is switched off on the server core before the form is created.
    if (switchedOff)
        m_server->core->SetRegistrationAllowed(false);
    // The form gets the server address and port directly, with no login form involved.
    CRegisterForm form(0x7F000001, m_server->port());
    form.show();
    Register(form, name, QStringLiteral("123456"));
    // A refusal appears as a balloon tip anchored on the name field id1010.
    QTRY_COMPARE_WITH_TIMEOUT(CurrentTip().text, text, kWaitMs);
    QCOMPARE(CurrentTip().anchor, QStringLiteral("id1010"));
    // Button 1 returns to its confirm label, button 2 is enabled and the form stays open for
    // another try.
    QTRY_COMPARE_WITH_TIMEOUT(Control<QPushButton>(&form, 1)->text(), QStringLiteral("确定"),
                              kWaitMs);
    QVERIFY(Control<QPushButton>(&form, 2)->isEnabled());
    QVERIFY(form.isVisible());
}

void TestClientLogin::loginOutcomes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("anchor"); // empty: accepted
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("muted");

    QTest::newRow("accepted") << "alice" << "alice-pw" << "" << "" << 0;
    QTest::newRow("accepted, muted") << "bob" << "bob-pw" << "" << "" << 1;
    QTest::newRow("2 already online") << "carol" << "carol-pw" << "id1001"
                                       << "用户已登录，不能重复登录！" << 0;
    // The administrator's name is refused with the same already-online text, even with the
    // administrator's password.
    QTest::newRow("2 administrator's name") << "admin" << ServerFixture::adminPassword()
                                            << "id1001" << "用户已登录，不能重复登录！" << 0;
    QTest::newRow("3 no such user") << "nobody" << "whatever" << "id1001"
                                    << "用户不存在，请重新输入！" << 0;
    QTest::newRow("4 wrong password") << "alice" << "wrong-pw" << "id1002"
                                      << "用户密码错误，请重新输入！" << 0;
}

void TestClientLogin::loginOutcomes()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, anchor);
    QFETCH(QString, text);
    QFETCH(int, muted);

    // carol is online already, from another client.
    QVERIFY(m_server->addUser(QStringLiteral("carol"), QStringLiteral("carol-pw")));
    auto carol = m_server->loginClient(QStringLiteral("carol"), QStringLiteral("carol-pw"));
    QVERIFY(carol);

    CLoginState state;
    CLoginForm form(state);
    QSignalSpy finished(&form, &QDialog::finished);
    form.show();
    LogIn(form, m_server->port(), name, password);
    if (anchor.isEmpty()) {
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(finished.first().at(0).toInt(), int(QDialog::Accepted));
        QCOMPARE(state.m_nMuted, muted);
        // For alice this gives carol,alice,.
        QCOMPARE(state.m_strUserList, QStringLiteral("carol,%1,").arg(name));
        QVERIFY(state.IsConnected());
        return;
    }
    // A refusal returns the form to idle; the tip's anchor and text are then compared.
    QTRY_VERIFY_WITH_TIMEOUT(IsLoginIdle(form), kWaitMs);
    QCOMPARE(CurrentTip().anchor, anchor);
    QCOMPARE(CurrentTip().text, text);
    // A refused login leaves no socket in the state, and the dialog never finishes.
    QCOMPARE(state.m_sock, nullptr);
    QCOMPARE(finished.size(), 0);
}

void TestClientLogin::serverNotListening()
{
    // The port is read before StopServer, so the login aims at a port where the server no longer
    // listens.
    const quint16 port = m_server->port();
    m_server->core->StopServer();
    CLoginState state;
    CLoginForm form(state);
    form.show();
    LogIn(form, port, QStringLiteral("alice"), QStringLiteral("alice-pw"));
    QTRY_VERIFY_WITH_TIMEOUT(IsLoginIdle(form), kWaitMs);
    // A connection failure is anchored on id1044, not on the name or password field.
    QCOMPARE(CurrentTip().anchor, QStringLiteral("id1044"));
    QCOMPARE(CurrentTip().text, QStringLiteral("连接服务器失败，请检查“网络设置”IP地址和端口！"));
}

QTEST_MAIN(TestClientLogin)
#include "tst_client_login.moc"
