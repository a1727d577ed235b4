/*
 * A two-page registration dialog. All controls are built once, with the account labels and fields
 * hidden at the same absolute places. OK first swaps the agreement page for the account form; this
 * is possible only after the agree box enables it. A second press validates the form and starts
 * m_exchange, and m_bFormShown picks which of these steps OK takes. While the exchange runs, both
 * buttons are disabled. Its finished signal either accepts the dialog or restores the buttons and
 * shows a tip, and every other way of closing cancels the exchange.
 */
#include "CRegisterForm.h"

#include "ControlIds.h"
#include "AccountInputRules.h"
#include "KestwickArtwork.h"
#include "LoginFormTips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Shared by ShowAccountForm and SetRequestRunning, so a failed request puts back the same label
// that the form showed before it.
const QString kConfirmText = QStringLiteral("确定");

// Account edits are 220 by 26 and start hidden; ShowAccountForm reveals them.
QLineEdit *AddEdit(QWidget *parent, int id, int x, int y)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(ControlName(id));
    edit->setGeometry(x, y, 220, 26);
    edit->hide();
    return edit;
}
} // namespace

CRegisterForm::CRegisterForm(quint32 serverAddress, int port, QWidget *parent)
    : QDialog(parent)
    , m_dwServerIP(serverAddress)
    , m_nPort(port)
{
    setWindowTitle(QStringLiteral("注册新用户"));
    setWindowIcon(KestwickArtwork::Icon(KestwickArtwork::kProgramIcon));
    BuildControls();
    // Every control uses absolute geometry, so the size is fixed only after they exist.
    setFixedSize(460, 330);

    // On the agreement page this is the only thing that enables OK, which starts disabled.
    connect(m_agreeBox, &QCheckBox::toggled, m_okButton, &QPushButton::setEnabled);
    connect(m_okButton, &QPushButton::clicked, this, &CRegisterForm::OnOk);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_exchange, &CRegisterExchange::finished, this, &CRegisterForm::OnRegisterFinished);
}

QString CRegisterForm::AgreementText()
{
    return QStringLiteral("\t欢迎使用Brellow局域网聊天工具\n"
                          "\n"
                          "使用本软件需遵守以下协议：\n"
                          "①严格遵守软件使用教程；\n"
                          "②遵守互联网文明用语；\n"
                          "③不得发布违法信息；\n"
                          "④使用过程中发现问题，请联系作者。\n"
                          "\n"
                          "\n");
}

void CRegisterForm::BuildControls()
{
    m_group = new QGroupBox(QStringLiteral("新用户协议"), this);
    m_group->setObjectName(QStringLiteral("id1017"));
    m_group->setGeometry(15, 10, 430, 260);

    m_agreement = new QPlainTextEdit(this);
    m_agreement->setObjectName(QStringLiteral("id1013"));
    m_agreement->setGeometry(30, 35, 400, 190);
    m_agreement->setPlainText(AgreementText());
    // The agreement can be read and scrolled, not changed.
    m_agreement->setReadOnly(true);

    m_agreeBox = new QCheckBox(QStringLiteral("同意以上协议"), this);
    m_agreeBox->setObjectName(QStringLiteral("id1018"));
    m_agreeBox->setGeometry(30, 235, 200, 24);

    const QStringList labelTexts = {QStringLiteral("用户名："), QStringLiteral("密    码："),
                                    QStringLiteral("确认密码：")};
    for (int i = 0; i < labelTexts.size(); ++i) {
        auto *label = new QLabel(labelTexts.at(i), this);
        // Labels get ids 1014 to 1016 at y 60, 120 and 180, the same rows as the three edits.
        label->setObjectName(ControlName(1014 + i));
        label->setGeometry(80, 60 + i * 60, 90, 26);
        label->hide();
        m_labels.append(label);
    }
    m_nameEdit = AddEdit(this, 1010, 170, 60);
    m_passwordEdit = AddEdit(this, 1011, 170, 120);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_confirmEdit = AddEdit(this, 1012, 170, 180);
    m_confirmEdit->setEchoMode(QLineEdit::Password);

    m_okButton = new QPushButton(QStringLiteral("下一步"), this);
    m_okButton->setObjectName(QStringLiteral("id1"));
    m_okButton->setGeometry(260, 285, 85, 30);
    m_okButton->setDefault(true);
    m_okButton->setEnabled(false);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("id2"));
    m_cancelButton->setGeometry(355, 285, 85, 30);
    m_cancelButton->setAutoDefault(false);

    // The connection tips point here, at the OK button.
    m_connectionAnchor = new QLineEdit(this);
    m_connectionAnchor->setObjectName(QStringLiteral("id1001"));
    // A zero-size, read-only, unfocusable edit gives the tip a position inside the OK button's
    // rectangle (260 to 345 by 285 to 315) without showing anything or taking tab focus.
    m_connectionAnchor->setGeometry(300, 300, 0, 0);
    m_connectionAnchor->setReadOnly(true);
    m_connectionAnchor->setFocusPolicy(Qt::NoFocus);
}

void CRegisterForm::OnOk()
{
    if (m_bFormShown)
        Register();
    else
        ShowAccountForm();
}

void CRegisterForm::ShowAccountForm()
{
    m_agreement->hide();
    m_agreeBox->hide();
    m_group->setTitle(QStringLiteral("新用户信息"));
    for (QLabel *label : std::as_const(m_labels))
        label->show();
    m_nameEdit->show();
    m_passwordEdit->show();
    m_confirmEdit->show();
    m_okButton->setText(kConfirmText);
    m_nameEdit->setFocus();
    // Set after the form is shown, so the next OK goes to Register.
    m_bFormShown = true;
    update();
}

void CRegisterForm::Register()
{
    // OnOk is public, so a disabled button alone does not keep a second request from starting.
    if (IsRequestRunning())
        return;
    const FormTipAnchors anchors{m_nameEdit, m_passwordEdit, m_confirmEdit, m_connectionAnchor};
    const QString name = m_nameEdit->text();
    // The name is checked first and the password only if the name passes, so just the first
    // problem gets a tip.
    FormTip tip = AccountInputRules::CheckRegisterName(name);
    if (tip.isNone())
        tip = AccountInputRules::CheckRegisterPassword(m_passwordEdit->text(), m_confirmEdit->text());
    if (!tip.isNone()) {
        ShowFormTip(this, tip, anchors);
        return;
    }
    // The port is narrowed to 16 bits here. If Start returns false, the buttons stay as they were
    // and no tip is shown.
    if (m_exchange.Start(m_dwServerIP, quint16(m_nPort), name, m_passwordEdit->text()))
        SetRequestRunning(true);
}

void CRegisterForm::OnRegisterFinished(CRegisterExchange::Outcome outcome)
{
    if (outcome == CRegisterExchange::Outcome::Registered) {
        // accept() goes through done with Accepted, which leaves the finished exchange alone.
        accept();
        return;
    }
    // Any other outcome re-enables both buttons and shows the tip that the exchange gives for it.
    SetRequestRunning(false);
    ShowFormTip(this, CRegisterExchange::TipFor(outcome),
                {m_nameEdit, m_passwordEdit, m_confirmEdit, m_connectionAnchor});
}

void CRegisterForm::SetRequestRunning(bool running)
{
    m_okButton->setText(running ? QStringLiteral("连接中··") : kConfirmText);
    m_okButton->setEnabled(!running);
    m_cancelButton->setEnabled(!running);
}

void CRegisterForm::done(int result)
{
    // Cancel, Esc and the close box all end here with Rejected, so a running request is stopped;
    // Accepted skips the cancel.
    if (result != QDialog::Accepted)
        m_exchange.Cancel();
    QDialog::done(result);
}
