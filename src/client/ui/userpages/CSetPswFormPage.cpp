/*
 * Builds the password-change form: a read-only user name and three masked password fields, with
 * apply and reset buttons. Load fills the user name from the session state. Apply runs the three
 * typed passwords through AccountInputRules::CheckPasswordChange; if that reports a problem, it
 * shows a balloon on the field the returned tip points at, and otherwise it hands the old and new
 * password to the session. Reset empties the three password fields, both from its button and from
 * the session's passwordChanged signal.
 */
#include "CSetPswFormPage.h"

#include "AccountInputRules.h"
#include "CBalloonTip.h"
#include "CKestwickSession.h"
#include "CLoginState.h"
#include "ClientAlerts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kestwick {

namespace {
// Shared setup for the three password fields: each gets its object name and masked echo.
QLineEdit *MakePasswordEdit(const char *objectName)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(objectName));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}
} // namespace

CSetPswFormPage::CSetPswFormPage(CKestwickSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_userEdit(new QLineEdit)
    , m_oldPassword(MakePasswordEdit("id1002"))
    , m_newPassword(MakePasswordEdit("id1008"))
    , m_repeatPassword(MakePasswordEdit("id1044"))
{
    m_userEdit->setObjectName(QStringLiteral("id1045"));
    // Read-only: Load fills the name from the session, and Apply sends only the two passwords, not
    // the name.
    m_userEdit->setReadOnly(true);

    auto *apply = new QPushButton(QStringLiteral("应用"));
    apply->setObjectName(QStringLiteral("id1040"));
    auto *reset = new QPushButton(QStringLiteral("重置"));
    reset->setObjectName(QStringLiteral("id1023"));
    connect(apply, &QPushButton::clicked, this, &CSetPswFormPage::Apply);
    connect(reset, &QPushButton::clicked, this, &CSetPswFormPage::Reset);
    // Reset also answers the session's passwordChanged signal, so a change the session reports as
    // done empties the fields without a click.
    connect(&m_session, &CKestwickSession::passwordChanged, this, &CSetPswFormPage::Reset);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户名："), m_userEdit);
    form->addRow(QStringLiteral("旧密码："), m_oldPassword);
    form->addRow(QStringLiteral("新密码："), m_newPassword);
    form->addRow(QStringLiteral("确认密码："), m_repeatPassword);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(reset);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

void CSetPswFormPage::Load()
{
    m_userEdit->setText(m_session.State().m_strUserName);
}

bool CSetPswFormPage::Apply()
{
    const QString oldPassword = m_oldPassword->text();
    const QString newPassword = m_newPassword->text();
    const FormTip tip = AccountInputRules::CheckPasswordChange(oldPassword, newPassword,
                                                               m_repeatPassword->text());
    if (!tip.isNone()) {
        // The old-password field is the fallback target: any tip target other than PasswordField
        // or ConfirmField puts the balloon there.
        QLineEdit *field = m_oldPassword;
        if (tip.target == FormTip::Target::PasswordField)
            field = m_newPassword;
        else if (tip.target == FormTip::Target::ConfirmField)
            field = m_repeatPassword;
        CBalloonTip::Show(field, tip.title, tip.text, ToBalloonIcon(tip.icon));
        return false;
    }
    // The answer (changed, old password wrong, not saved) comes back through the session.
    m_session.SendPasswordChange(oldPassword, newPassword);
    return true;
}

void CSetPswFormPage::Reset()
{
    m_oldPassword->clear();
    m_newPassword->clear();
    m_repeatPassword->clear();
}

} // namespace Kestwick
