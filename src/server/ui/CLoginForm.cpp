/*
 * Builds the administrator's fixed-size login dialog and handles its buttons. The name field is
 * forced back to the fixed administrator name, so only the password reaches CAdminAccount::Login.
 * The returned result says where its message appears. Only a successful result records the name
 * and closes the dialog with Accepted. The agreement button opens CReadLook modally.
 */
#include "CLoginForm.h"

#include "CReadLook.h"
#include "ServerArtwork.h"

#include "CBalloonTip.h"
#include "MessageBox.h"
#include "SkinH.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Dunmoor {

CLoginForm::CLoginForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CLoginForm"));
    setWindowTitle(QStringLiteral("Brellow局域网聊天_服务器版"));
    setWindowIcon(ServerArtwork::ProgramIcon());

    auto *banner = new QLabel(this);
    banner->setPixmap(ServerArtwork::LoginBanner());

    auto *group = new QGroupBox(QStringLiteral("登录系统"), this);
    m_editName = new QLineEdit(group);
    m_editName->setObjectName(QStringLiteral("id1022"));
    m_editPassword = new QLineEdit(group);
    m_editPassword->setObjectName(QStringLiteral("id1001"));
    m_editPassword->setEchoMode(QLineEdit::Password);
    auto *fields = new QGridLayout(group);
    fields->addWidget(new QLabel(QStringLiteral("管理员："), group), 0, 0);
    fields->addWidget(m_editName, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("密    码："), group), 1, 0);
    fields->addWidget(m_editPassword, 1, 1);

    m_btnLogin = new QPushButton(QStringLiteral("登录"), this);
    m_btnLogin->setObjectName(QStringLiteral("id1"));
    // This is the default button, so Enter in either field runs accept(). The agreement button is
    // kept from becoming the default when it has focus.
    m_btnLogin->setDefault(true);
    m_btnAgreement = new QPushButton(QStringLiteral("使用协议"), this);
    m_btnAgreement->setObjectName(QStringLiteral("id1002"));
    m_btnAgreement->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnLogin);
    buttons->addWidget(m_btnAgreement);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner, 0, Qt::AlignHCenter);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_btnLogin, &QPushButton::clicked, this, &CLoginForm::accept);
    connect(m_btnAgreement, &QPushButton::clicked, this, &CLoginForm::ShowAgreement);
    connect(m_editName, &QLineEdit::textChanged, this, &CLoginForm::KeepAdminName);

    SkinH_Attach();
    // This is set after KeepAdminName is connected, and the textChanged it emits finds the text
    // already equal, so nothing more happens. Focus goes to the password because the name cannot
    // change.
    m_editName->setText(FixedAdminName());
    m_editPassword->setFocus();
}

void CLoginForm::KeepAdminName()
{
    // Setting the same text emits nothing, so this does not repeat.
    if (m_editName->text() != FixedAdminName())
        m_editName->setText(FixedAdminName());
}

void CLoginForm::ShowAgreement()
{
    CReadLook agreement(this);
    agreement.exec();
}

void CLoginForm::accept()
{
    // Only the password is passed, because the name field never differs from FixedAdminName.
    const AdminLoginResult result = m_account.Login(m_editPassword->text());
    switch (result.target) {
    case AdminLoginResult::Target::NameField:
        CBalloonTip::Show(m_editName, result.title, result.text, result.icon);
        break;
    case AdminLoginResult::Target::PasswordField:
        CBalloonTip::Show(m_editPassword, result.title, result.text, result.icon);
        break;
    case AdminLoginResult::Target::MessageBox: {
        // Any icon other than kInfo or kWarning falls back to an error icon.
        const MessageIcon icon = result.icon == AdminLoginResult::kInfo ? MessageIcon::Information
            : result.icon == AdminLoginResult::kWarning                 ? MessageIcon::Warning
                                                                        : MessageIcon::Error;
        ShowMessageBox(this, result.text, result.title, icon);
        break;
    }
    case AdminLoginResult::Target::None:
        break;
    }
    // On failure the dialog stays open with its message shown; Target::None displays nothing.
    if (!result.Succeeded())
        return;
    m_strAdminName = m_editName->text();
    QDialog::accept();
}

} // namespace Dunmoor
