/*
 * Builds the system-settings page: a pair of radio buttons choosing whether closing hides or
 * exits, and two check boxes for message alerts, each backed by an integer key in the user's
 * section of an ini file. Load reads the three keys and sets the controls. Each click writes the
 * clicked control's state back as 1 or 0 straight away, with no separate save step. The section is
 * the user name given at construction, so each user keeps separate values in the same file.
 */
#include "CSysSetFormPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Kestwick {

namespace {
// Key names inside the user's section, written as 1 for on and 0 for off.
const QString kCloseExitKey = QStringLiteral("IsCloseExit");
const QString kFlashKey = QStringLiteral("IsFlash");
const QString kIconFlashKey = QStringLiteral("IsIconFlash");
} // namespace

CSysSetFormPage::CSysSetFormPage(const QString &iniPath, const QString &userName, QWidget *parent)
    : QWidget(parent)
    , m_ini(iniPath)
    , m_strUserName(userName)
    , m_hideRadio(new QRadioButton(QStringLiteral("隐藏到任务栏通知区域，不退出程序")))
    , m_exitRadio(new QRadioButton(QStringLiteral("退出程序")))
    , m_flashBox(new QCheckBox(
          QStringLiteral("主面板不是当前活动窗口的话，以闪烁任务栏提醒私聊消息的到来")))
    , m_iconFlashBox(new QCheckBox(
          QStringLiteral("最小化到任务栏通知区域时，以图标闪烁方式提醒私聊消息的到来")))
{
    m_hideRadio->setObjectName(QStringLiteral("id1047"));
    m_exitRadio->setObjectName(QStringLiteral("id1048"));
    m_flashBox->setObjectName(QStringLiteral("id1051"));
    m_iconFlashBox->setObjectName(QStringLiteral("id1052"));

    auto *closeGroup = new QGroupBox;
    auto *closeLayout = new QVBoxLayout(closeGroup);
    closeLayout->addWidget(m_hideRadio);
    closeLayout->addWidget(m_exitRadio);

    auto *alertGroup = new QGroupBox;
    auto *alertLayout = new QVBoxLayout(alertGroup);
    alertLayout->addWidget(m_flashBox);
    alertLayout->addWidget(m_iconFlashBox);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(closeGroup);
    layout->addWidget(alertGroup);
    layout->addStretch(1);

    // Both radios share one writer, which stores the exit radio's state: clicking exit writes 1
    // and clicking hide writes 0.
    connect(m_hideRadio, &QRadioButton::clicked, this, &CSysSetFormPage::WriteCloseChoice);
    connect(m_exitRadio, &QRadioButton::clicked, this, &CSysSetFormPage::WriteCloseChoice);
    connect(m_flashBox, &QCheckBox::clicked, this, [this] { WriteFlag(m_flashBox, kFlashKey); });
    connect(m_iconFlashBox, &QCheckBox::clicked, this,
            [this] { WriteFlag(m_iconFlashBox, kIconFlashKey); });
}

void CSysSetFormPage::Load()
{
    const bool exits = m_ini.ReadInt(m_strUserName, kCloseExitKey) == 1;
    m_exitRadio->setChecked(exits);
    m_hideRadio->setChecked(!exits);
    m_flashBox->setChecked(m_ini.ReadInt(m_strUserName, kFlashKey) == 1);
    m_iconFlashBox->setChecked(m_ini.ReadInt(m_strUserName, kIconFlashKey) == 1);
}

void CSysSetFormPage::WriteCloseChoice()
{
    m_ini.WriteInt(m_strUserName, kCloseExitKey, m_exitRadio->isChecked() ? 1 : 0);
}

void CSysSetFormPage::WriteFlag(QCheckBox *box, const QString &key)
{
    m_ini.WriteInt(m_strUserName, key, box->isChecked() ? 1 : 0);
}

} // namespace Kestwick
