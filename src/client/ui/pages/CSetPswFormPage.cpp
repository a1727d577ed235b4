/*
 * A password-change page. Load fills the read-only user name from the session state. Apply checks
 * the fields in a fixed order, stops at the first problem with a balloon at that field, and only
 * then asks the session to send the change. Reset clears the three password fields; it runs from
 * the button, from the session's passwordChanged signal and when the settings sheet closes. Apply
 * returns false only when a check fails or the session reports the old password too long.
 */
#include "CSetPswFormPage.h"

#include "CBalloonTip.h"
#include "CKestwickSession.h"
#include "CLoginState.h"
#include "TextHelpers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ClientPages {

namespace {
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
    // The name is shown for reference only, so it is not editable.
    m_userEdit->setReadOnly(true);

    auto *apply = new QPushButton(QStringLiteral("应用"));
    apply->setObjectName(QStringLiteral("id1040"));
    auto *reset = new QPushButton(QStringLiteral("重置"));
    reset->setObjectName(QStringLiteral("id1023"));
    connect(apply, &QPushButton::clicked, this, &CSetPswFormPage::Apply);
    connect(reset, &QPushButton::clicked, this, &CSetPswFormPage::Reset);
    // A password change reported by the session clears the typed passwords.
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
    const QString repeated = m_repeatPassword->text();

    if (oldPassword.isEmpty()) {
        CBalloonTip::Show(m_oldPassword, QStringLiteral("旧密码"), QStringLiteral("请输入用户旧密码！"),
                          CBalloonTip::kWarning);
        return false;
    }
    if (newPassword.isEmpty()) {
        CBalloonTip::Show(m_newPassword, QStringLiteral("新密码"), QStringLiteral("请输入用户新密码！"),
                          CBalloonTip::kWarning);
        return false;
    }
    // Length counts GBK bytes, not characters: three Chinese characters make 6 bytes and pass,
    // while a five-letter password makes 5 and fails.
    const int newBytes = GbkByteLength(newPassword);
    if (newBytes < 6 || newBytes > 16) {
        CBalloonTip::Show(m_newPassword, QStringLiteral("密码"),
                          QStringLiteral("密码长度最小为6，最大为16！"), CBalloonTip::kWarning);
        return false;
    }
    if (repeated.isEmpty()) {
        CBalloonTip::Show(m_repeatPassword, QStringLiteral("确认密码"),
                          QStringLiteral("请再输入一遍用户新密码！"), CBalloonTip::kWarning);
        return false;
    }
    // The comparison is exact, so case and spaces must match.
    if (repeated != newPassword) {
        CBalloonTip::Show(m_repeatPassword, QStringLiteral("确认密码"),
                          QStringLiteral("两次输入的密码不一致，请重新输入！"), CBalloonTip::kError);
        return false;
    }
    // An old password the record cannot carry whole would be checked cut: refuse it here.
    if (m_session.SendPasswordChange(oldPassword, newPassword)
        == CKestwickSession::SendResult::TooLong) {
        CBalloonTip::Show(m_oldPassword, QStringLiteral("旧密码"),
                          QStringLiteral("密码最多只能有19个字符！"), CBalloonTip::kWarning);
        return false;
    }
    // Every send result other than TooLong counts as success here.
    return true;
}

void CSetPswFormPage::Reset()
{
    m_oldPassword->clear();
    m_newPassword->clear();
    m_repeatPassword->clear();
}

} // namespace ClientPages
