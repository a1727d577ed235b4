/*
 * Checks the administrator's password form in a fixed order: old password filled, new password
 * filled and 6 to 16 bytes long, repeat filled and equal. It stops at the first failure with a
 * balloon tip on that field. Once all checks pass, the apply button is disabled and the core is
 * asked for the change. The core's callback re-enables the button and then shows a tip, a success
 * box or nothing, depending on the result. ClearFields empties only the three password edits,
 * never the read-only name.
 */
#include "CSetPswFormPage.h"

#include "ControlIds.h"
#include "CBalloonTip.h"
#include "CServerCore.h"
#include "MessageBox.h"
#include "TextHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace Dunmoor {

namespace {

// Inclusive bounds, checked against GbkByteLength of the new password: 6 and 16 pass, while 5 and
// 17 are refused.
constexpr int kMinPasswordBytes = 6;
constexpr int kMaxPasswordBytes = 16;

QLineEdit *MakeEdit(int id, QWidget *parent, bool password)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(ControlName(id));
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

CSetPswFormPage::CSetPswFormPage(CServerCore &core, QWidget *parent)
    : QWidget(parent)
    , m_core(core)
{
    auto *group = new QGroupBox(this);
    m_adminName = MakeEdit(1026, group, false);
    // The name field only displays the administrator; Load fills it.
    m_adminName->setReadOnly(true);
    m_oldPassword = MakeEdit(1001, group, true);
    m_newPassword = MakeEdit(1002, group, true);
    m_repeatPassword = MakeEdit(1003, group, true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("管理员："), m_adminName);
    form->addRow(QStringLiteral("旧密码："), m_oldPassword);
    form->addRow(QStringLiteral("新密码："), m_newPassword);
    form->addRow(QStringLiteral("确认密码："), m_repeatPassword);

    m_apply = new QPushButton(QStringLiteral("应用"), group);
    m_apply->setObjectName(QStringLiteral("id1027"));
    m_apply->setAutoDefault(false);
    auto *reset = new QPushButton(QStringLiteral("重置"), group);
    reset->setObjectName(QStringLiteral("id1028"));
    reset->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    buttons->addWidget(reset);

    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(form);
    groupLayout->addLayout(buttons);
    groupLayout->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);

    connect(m_apply, &QPushButton::clicked, this, &CSetPswFormPage::ApplyChange);
    // Reset empties the password fields only; the administrator's name stays.
    connect(reset, &QPushButton::clicked, this, &CSetPswFormPage::ClearFields);
}

void CSetPswFormPage::Load()
{
    m_adminName->setText(m_core.AdminName());
    m_oldPassword->setFocus();
}

void CSetPswFormPage::ClearFields()
{
    m_oldPassword->clear();
    m_newPassword->clear();
    m_repeatPassword->clear();
}

void CSetPswFormPage::ApplyChange()
{
    const QString oldPassword = m_oldPassword->text();
    const QString newPassword = m_newPassword->text();
    const QString repeated = m_repeatPassword->text();

    if (oldPassword.isEmpty()) {
        CBalloonTip::Show(m_oldPassword, QStringLiteral("旧密码"),
                          QStringLiteral("请输入管理员旧密码！"), CBalloonTip::kWarning);
        return;
    }
    if (newPassword.isEmpty()) {
        CBalloonTip::Show(m_newPassword, QStringLiteral("新密码"),
                          QStringLiteral("请输入管理员新密码！"), CBalloonTip::kWarning);
        return;
    }
    // The length check comes before the repeat checks, so an out-of-range password is reported on
    // the new password field even when the repeat differs.
    const int bytes = GbkByteLength(newPassword);
    if (bytes > kMaxPasswordBytes || bytes < kMinPasswordBytes) {
        CBalloonTip::Show(m_newPassword, QStringLiteral("密码"),
                          QStringLiteral("密码长度最小为6，最大为16！"), CBalloonTip::kWarning);
        return;
    }
    if (repeated.isEmpty()) {
        CBalloonTip::Show(m_repeatPassword, QStringLiteral("确认密码"),
                          QStringLiteral("请再输入一遍管理员新密码！"), CBalloonTip::kWarning);
        return;
    }
    // A mismatch gets an error tip, while an empty field gets only a warning.
    if (repeated != newPassword) {
        CBalloonTip::Show(m_repeatPassword, QStringLiteral("确认密码"),
                          QStringLiteral("两次输入的密码不一致，请重新输入！"), CBalloonTip::kError);
        return;
    }
    // One change at a time: the button waits for the core's answer.
    m_apply->setEnabled(false);
    // The answer can come after the page is gone. The QPointer is null then, and the result is
    // dropped.
    QPointer<CSetPswFormPage> self(this);
    m_core.ChangeAdminPassword(oldPassword, newPassword, [self](AdminPasswordResult result) {
        if (self)
            self->OnChangeDone(result);
    });
}

void CSetPswFormPage::OnChangeDone(AdminPasswordResult result)
{
    // Re-enabled for every result, including a database error, so the administrator can try again.
    m_apply->setEnabled(true);
    switch (result) {
    case AdminPasswordResult::OldPasswordWrong:
        CBalloonTip::Show(m_oldPassword, QStringLiteral("旧密码"),
                          QStringLiteral("管理员旧密码不正确，请重新输入！"), CBalloonTip::kError);
        break;
    case AdminPasswordResult::Changed:
        ShowMessageBox(this, QStringLiteral("管理员密码修改成功！"), QStringLiteral("成功提示"),
                       MessageIcon::Information);
        // The fields are cleared only on success; a wrong old password leaves all three as typed.
        ClearFields();
        break;
    case AdminPasswordResult::DatabaseError:
        // The database wrapper has told the administrator already; the fields stay as typed.
        break;
    }
}

} // namespace Dunmoor
