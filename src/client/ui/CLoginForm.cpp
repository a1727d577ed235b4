/*
 * Builds the login window at fixed positions, loads the saved server address and port into it, and
 * runs the login and registration commands. A login first copies and checks the address and port,
 * then the name and password, and hands them to the login exchange; while it runs the login and
 * register buttons are disabled, and the exchange's finished signal decides whether the window is
 * accepted or shows a tip. Address and port are saved only after an accepted login. Ending the
 * window any other way cancels a running exchange.
 */
#include "CLoginForm.h"

#include "ControlIds.h"
#include "AccountInputRules.h"
#include "CBalloonTip.h"
#include "CRegisterForm.h"
#include "KestwickArtwork.h"
#include "LoginFormTips.h"
#include "MessageBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
const QString kLoginText = QStringLiteral("登录");
const QString kRunningText = QStringLiteral("连接中··");

QLabel *AddLabel(QWidget *parent, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(x, y, 80, 24);
    return label;
}

QLineEdit *AddEdit(QWidget *parent, int id, int x, int y, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(ControlName(id));
    edit->setGeometry(x, y, width, 24);
    return edit;
}

QPushButton *AddButton(QWidget *parent, int id, const QString &text, int x, int y)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(ControlName(id));
    button->setGeometry(x, y, 80, 28);
    button->setAutoDefault(false);
    return button;
}
} // namespace

namespace Kestwick {

CLoginForm::CLoginForm(CLoginState &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
    , m_exchange(state)
{
    setWindowTitle(QStringLiteral("Brellow局域网聊天_客户端版"));
    setWindowIcon(KestwickArtwork::Icon(KestwickArtwork::kProgramIcon));
    BuildControls();
    setFixedSize(kWidth, kCollapsedHeight);
    m_nameEdit->setFocus();
    // Loading comes before the textChanged connection below, so filling in the saved port does not
    // run the port check.
    LoadNetworkSettings();

    connect(m_loginButton, &QPushButton::clicked, this, &CLoginForm::OnLogin);
    connect(m_networkButton, &QPushButton::clicked, this, &CLoginForm::OnNetworkSettings);
    connect(m_registerButton, &QPushButton::clicked, this, &CLoginForm::OnRegister);
    connect(m_portEdit, &QLineEdit::textChanged, this, &CLoginForm::OnPortChanged);
    connect(&m_exchange, &CLoginExchange::finished, this, &CLoginForm::OnLoginFinished);
}

void CLoginForm::BuildControls()
{
    auto *picture = new QLabel(this);
    picture->setGeometry(10, 20, 130, 190);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(KestwickArtwork::Icon(KestwickArtwork::kProgramIcon).pixmap(96, 96));

    auto *loginGroup = new QGroupBox(QStringLiteral("登录系统"), this);
    loginGroup->setGeometry(150, 10, 254, 200);
    AddLabel(this, QStringLiteral("用户名："), 165, 72);
    m_nameEdit = AddEdit(this, 1001, 240, 72, 150);
    AddLabel(this, QStringLiteral("密    码："), 165, 122);
    m_passwordEdit = AddEdit(this, 1002, 240, 122, 150);
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    m_registerButton = AddButton(this, 1007, QStringLiteral("注册"), 150, 232);
    m_networkButton = AddButton(this, 1000, QStringLiteral("网络设置"), 237, 232);
    m_loginButton = AddButton(this, 1, kLoginText, 324, 232);
    m_loginButton->setDefault(true);
    // The connection tips point here, at the login button.
    m_connectionAnchor = AddEdit(this, 1044, 364, 246, 0);
    m_connectionAnchor->setReadOnly(true);
    m_connectionAnchor->setFocusPolicy(Qt::NoFocus);
    m_connectionAnchor->setFixedSize(0, 0);

    // The network area lies below the collapsed height: outside the window until opened.
    auto *networkGroup = new QGroupBox(this);
    networkGroup->setGeometry(10, 296, 394, 70);
    AddLabel(this, QStringLiteral("服务器地址："), 20, 318);
    m_addressEdit = AddEdit(this, 1009, 105, 318, 130);
    // Accepts partial input while typing: empty, or up to four dot-separated groups of up to three
    // digits, e.g. "192.168." passes; whether the address is complete is left to ParseAddress.
    m_addressEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^(\\d{1,3}(\\.\\d{0,3}){0,3})?$")), m_addressEdit));
    AddLabel(this, QStringLiteral("端口："), 250, 318);
    m_portEdit = AddEdit(this, 1008, 295, 318, 95);
    m_portEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*$")), m_portEdit));
}

void CLoginForm::LoadNetworkSettings()
{
    m_ipIni.Load(m_dwServerIP, m_nPort);
    ShowControlsValues();
}

void CLoginForm::ShowControlsValues()
{
    m_addressEdit->setText(CServerAddressSettings::FormatAddress(m_dwServerIP));
    m_portEdit->setText(QString::number(m_nPort));
}

bool CLoginForm::TransferControls()
{
    // The port is stored before the address is checked, so it is kept even when the function
    // returns false.
    m_nPort = m_portEdit->text().toInt();
    if (!CServerAddressSettings::ParseAddress(m_addressEdit->text(), &m_dwServerIP)) {
        // The address field lies below the collapsed height, so the network area is opened first
        // to make the tip's target visible.
        if (height() != kExpandedHeight)
            setFixedHeight(kExpandedHeight);
        CBalloonTip::Show(m_addressEdit, QStringLiteral("服务器地址"),
                          QStringLiteral("请输入正确的服务器地址！"), CBalloonTip::kWarning);
        return false;
    }
    return true;
}

void CLoginForm::OnPortChanged()
{
    const QString text = m_portEdit->text();
    bool fits = false;
    const qulonglong port = text.toULongLong(&fits);
    // Only the upper bound is checked, on every change.
    if (text.isEmpty() || (fits && port < 65536))
        return;
    CBalloonTip::Show(m_portEdit, QStringLiteral("端口"), QStringLiteral("端口只能在1024~65535之间"),
                      CBalloonTip::kWarning);
    m_portEdit->setText(QStringLiteral("65535"));
}

void CLoginForm::OnNetworkSettings()
{
    // Toggles between the expanded height and a collapsed height 6 pixels above the start: 288 at
    // first, 375 after opening, 294 after closing again.
    setFixedHeight(height() == kExpandedHeight ? kRecollapsedHeight : kExpandedHeight);
}

void CLoginForm::OnLogin()
{
    if (IsAttemptRunning() || !TransferControls())
        return;
    const QString name = m_nameEdit->text();
    const QString password = m_passwordEdit->text();
    const FormTip tip = AccountInputRules::CheckLogin(name, password);
    if (!tip.isNone()) {
        ShowFormTip(this, tip, {m_nameEdit, m_passwordEdit, nullptr, m_connectionAnchor});
        return;
    }
    // The exchange gets copies, so the values saved on success are exactly the ones it used.
    m_dwAttemptIP = m_dwServerIP;
    m_nAttemptPort = m_nPort;
    // When Start returns false the buttons stay enabled and no tip is shown here.
    if (m_exchange.Start(m_dwAttemptIP, quint16(m_nAttemptPort), name, password))
        SetAttemptRunning(true);
}

void CLoginForm::OnLoginFinished(CLoginExchange::Outcome outcome)
{
    if (outcome == CLoginExchange::Outcome::Accepted) {
        // Saved only now: the file holds the last address that worked.
        m_ipIni.Save(m_dwAttemptIP, m_nAttemptPort);
        accept();
        return;
    }
    // Only failures re-enable the buttons; on success the window is accepted with them still
    // disabled.
    SetAttemptRunning(false);
    ShowFormTip(this, CLoginExchange::TipFor(outcome),
                {m_nameEdit, m_passwordEdit, nullptr, m_connectionAnchor});
}

void CLoginForm::SetAttemptRunning(bool running)
{
    m_loginButton->setText(running ? kRunningText : kLoginText);
    // The network button stays usable during an attempt.
    m_loginButton->setEnabled(!running);
    m_registerButton->setEnabled(!running);
}

void CLoginForm::OnRegister()
{
    // The QPointer turns null once the registration window is deleted on close, so at most one is
    // open at a time.
    if (m_registerForm || IsAttemptRunning() || !TransferControls())
        return;
    m_registerForm = new CRegisterForm(m_dwServerIP, m_nPort, this);
    m_registerForm->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_registerForm, &QDialog::finished, this, [this](int result) {
        if (result != QDialog::Accepted)
            return;
        ShowMessageBox(this, QStringLiteral("注册成功，请记住您的用户名和密码！"),
                       QStringLiteral("注册成功"), MessageIcon::Information);
        m_nameEdit->setFocus();
    });
    // open() shows it window-modal without blocking; the result arrives through the finished
    // connection above.
    m_registerForm->open();
}

void CLoginForm::done(int result)
{
    // Any result but Accepted, including Escape and the close button, cancels the exchange before
    // the window ends.
    if (result != QDialog::Accepted)
        m_exchange.Cancel();
    QDialog::done(result);
}

} // namespace Kestwick
