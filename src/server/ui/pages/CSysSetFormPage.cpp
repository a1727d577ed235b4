/*
 * Shows two options stored in an ini file under the administrator's name: what closing the main
 * panel does, as a radio pair, and whether registration is forbidden, as a check box. The
 * registration value is stored inverted: the key holds 1 when registration is allowed and 0 when
 * it is forbidden. Load reads both values into the controls, and CloseChoice and
 * IsRegistrationForbidden read the controls back for the sheet.
 */
#include "CSysSetFormPage.h"

#include "CServerSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Dunmoor {

CSysSetFormPage::CSysSetFormPage(const QString &iniPath, const QString &adminName, QWidget *parent)
    : QWidget(parent)
    , m_ini(iniPath)
    , m_strAdminName(adminName)
{
    auto *closeGroup = new QGroupBox(QStringLiteral("关闭主面板时："), this);
    m_hideRadio = new QRadioButton(QStringLiteral("隐藏到任务栏通知区域，不退出程序"), closeGroup);
    m_hideRadio->setObjectName(QStringLiteral("id1033"));
    m_exitRadio = new QRadioButton(QStringLiteral("退出程序"), closeGroup);
    m_exitRadio->setObjectName(QStringLiteral("id1034"));
    auto *closeChoice = new QButtonGroup(this);
    // Button ids 0 and 1 match the stored close values that CloseChoice returns.
    closeChoice->addButton(m_hideRadio, 0);
    closeChoice->addButton(m_exitRadio, 1);
    auto *closeLayout = new QVBoxLayout(closeGroup);
    closeLayout->addWidget(m_hideRadio);
    closeLayout->addWidget(m_exitRadio);

    auto *registerGroup = new QGroupBox(QStringLiteral("注册开关："), this);
    m_forbidRegister = new QCheckBox(QStringLiteral("禁止注册"), registerGroup);
    m_forbidRegister->setObjectName(QStringLiteral("id1042"));
    auto *registerHint = new QLabel(QStringLiteral("→ 开启禁止注册后，将禁止新用户注册"), registerGroup);
    auto *registerLayout = new QHBoxLayout(registerGroup);
    registerLayout->addWidget(m_forbidRegister);
    registerLayout->addWidget(registerHint, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(closeGroup);
    layout->addWidget(registerGroup);
    layout->addStretch(1);

    // Hide stays selected until Load reads the file.
    m_hideRadio->setChecked(true);
}

void CSysSetFormPage::Load()
{
    // Only a stored 1 selects exit; 0, a missing key or any other number selects hide.
    const bool exits = m_ini.ReadInt(m_strAdminName, CServerSettings::CloseExitKey()) == 1;
    (exits ? m_exitRadio : m_hideRadio)->setChecked(true);
    // A missing key reads 0, so the box starts ticked.
    m_forbidRegister->setChecked(m_ini.ReadInt(m_strAdminName, CServerSettings::CanRegisterKey()) == 0);
}

void CSysSetFormPage::WriteSettings()
{
    m_ini.WriteInt(m_strAdminName, CServerSettings::CloseExitKey(), CloseChoice());
    // Forbidden writes 0 and allowed writes 1, the inverse of the check box, matching how Load
    // reads the value back.
    m_ini.WriteInt(m_strAdminName, CServerSettings::CanRegisterKey(), IsRegistrationForbidden() ? 0 : 1);
}

int CSysSetFormPage::CloseChoice() const
{
    return m_exitRadio->isChecked() ? 1 : 0;
}

bool CSysSetFormPage::IsRegistrationForbidden() const
{
    return m_forbidRegister->isChecked();
}

} // namespace Dunmoor
