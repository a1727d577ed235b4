/*
 * Shows and edits which notice is the system notice: the administrator's own notice, typed into an
 * editable box, or a chosen user's notice, shown read-only under a label that carries the user's
 * name after a fixed prefix. Load fills both boxes and the choice from the ini section and the
 * database. ChooseUser and SetChosenUserNotice let other pages change the choice while the sheet
 * is open, and the getters read the result back for saving. ShowNoticeChoice and UpdateEnabling
 * keep only the chosen half enabled, and a queued focus-out check warns when the administrator's
 * notice passes its byte limit.
 */
#include "CSystemNoticeFormPage.h"

#include "CBalloonTip.h"
#include "CServerSettings.h"
#include "db/CDbSQLite.h"
#include "MessageBox.h"
#include "PageQueries.h"
#include "PlainTextLimit.h"
#include "TextHelpers.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Dunmoor {


CSystemNoticeFormPage::CSystemNoticeFormPage(const QString &iniPath, const QString &adminName,
                                             QWidget *parent)
    : QWidget(parent)
    , m_ini(iniPath)
    , m_strAdminName(adminName)
{
    auto *group = new QGroupBox(QStringLiteral("系统公告："), this);
    m_adminRadio = new QRadioButton(QStringLiteral("显示管理员公告"), group);
    m_adminRadio->setObjectName(QStringLiteral("id1033"));
    m_userRadio = new QRadioButton(QStringLiteral("显示指定用户公告"), group);
    m_userRadio->setObjectName(QStringLiteral("id1043"));
    auto *choice = new QButtonGroup(this);
    choice->addButton(m_adminRadio, 0);
    choice->addButton(m_userRadio, 1);

    m_adminNotice = new QPlainTextEdit(group);
    m_adminNotice->setObjectName(QStringLiteral("id1046"));
    // The edit is capped at kMaxAdminNoticeLength characters, but CheckAdminNoticeLength counts
    // GBK bytes against the same number: 200 Chinese characters pass here yet take 400 bytes, so
    // only the focus-out check catches them.
    LimitPlainTextLength(m_adminNotice, kMaxAdminNoticeLength);
    // The page filters its own edit's events so that leaving the edit can start the length check.
    m_adminNotice->installEventFilter(this);

    // Shown only; text put here by the notice management page or by a live notice change stays.
    m_userNotice = new QPlainTextEdit(group);
    m_userNotice->setObjectName(QStringLiteral("id1047"));
    m_userNotice->setReadOnly(true);

    m_chosenUser = new QLabel(ChosenUserPrefix(), group);
    m_chosenUser->setObjectName(QStringLiteral("id1045"));
    m_chosenUser->setTextFormat(Qt::PlainText);
    m_chooseOtherLink = new QLabel(QStringLiteral("<a href=\"#\">选择其他用户</a>"), group);
    m_chooseOtherLink->setObjectName(QStringLiteral("id1044"));
    m_chooseOtherLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(m_chooseOtherLink, &QLabel::linkActivated, this,
            &CSystemNoticeFormPage::chooseOtherUserRequested);

    auto *userRow = new QHBoxLayout;
    userRow->addWidget(m_chosenUser, 1);
    userRow->addWidget(m_chooseOtherLink);

    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_adminRadio);
    groupLayout->addWidget(m_adminNotice, 1);
    groupLayout->addWidget(m_userRadio);
    groupLayout->addLayout(userRow);
    groupLayout->addWidget(m_userNotice, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);

    // idClicked follows only clicks by the person; the programmatic setChecked in ShowNoticeChoice
    // refreshes the enabling itself.
    connect(choice, &QButtonGroup::idClicked, this, &CSystemNoticeFormPage::UpdateEnabling);
    ResetControls();
}

void CSystemNoticeFormPage::ResetControls()
{
    m_adminNotice->clear();
    m_userNotice->clear();
    // Back to the bare prefix, so ChosenUserName returns nothing until a user is picked.
    m_chosenUser->setText(ChosenUserPrefix());
    ShowNoticeChoice(false);
}

void CSystemNoticeFormPage::Load()
{
    ResetControls();
    // A stored 0 under AdminNoticeKey selects the user notice; any other number keeps the
    // administrator's.
    const bool userNotice = m_ini.ReadInt(m_strAdminName, CServerSettings::AdminNoticeKey()) == 0;
    const QString chosenUser = m_ini.ReadString(m_strAdminName, CServerSettings::NoticeUserKey());

    CDbSQLite db;
    if (!db.Open()) {
        ShowMessageBox(this, QStringLiteral("打不开数据库！"), QStringLiteral("错误提示"),
                       MessageIcon::Error);
        // On failure the controls stay as reset, with the administrator's notice chosen, whatever
        // the stored choice was.
        return;
    }
    m_adminNotice->setPlainText(SelectNoticeDetail(db, m_strAdminName));
    // When the stored user is the administrator, the label keeps only its prefix and the user box
    // stays empty, because the administrator's text already sits in the other box.
    if (chosenUser != m_strAdminName) {
        m_chosenUser->setText(ChosenUserPrefix() + chosenUser);
        const QString text = SelectNoticeDetail(db, chosenUser);
        // The NullText() result, which the query helper gives when the name has no row, is shown
        // as an empty box rather than as that text.
        m_userNotice->setPlainText(text == CSqlStatement::NullText() ? QString() : text);
    }
    ShowNoticeChoice(userNotice);
}

void CSystemNoticeFormPage::ChooseUser(const QString &userName)
{
    m_chosenUser->setText(ChosenUserPrefix() + userName);
    ShowNoticeChoice(true);
}

void CSystemNoticeFormPage::SetChosenUserNotice(const QString &noticeText)
{
    m_userNotice->setPlainText(noticeText);
}

bool CSystemNoticeFormPage::IsUserNoticeChosen() const
{
    return m_userRadio->isChecked();
}

QString CSystemNoticeFormPage::ChosenUserName() const
{
    // Drops the prefix by its length: with the label reading the prefix followed by user1, mid(8)
    // gives user1, because the prefix is 8 characters.
    return m_chosenUser->text().mid(ChosenUserPrefix().size());
}

QString CSystemNoticeFormPage::AdminNoticeText() const
{
    return m_adminNotice->toPlainText();
}

QString CSystemNoticeFormPage::ChosenUserNoticeText() const
{
    return m_userNotice->toPlainText();
}

void CSystemNoticeFormPage::ShowNoticeChoice(bool userNotice)
{
    (userNotice ? m_userRadio : m_adminRadio)->setChecked(true);
    // setChecked does not emit idClicked, so the enabling is refreshed here.
    UpdateEnabling();
}

void CSystemNoticeFormPage::UpdateEnabling()
{
    const bool userNotice = m_userRadio->isChecked();
    m_adminNotice->setEnabled(!userNotice);
    m_userNotice->setEnabled(userNotice);
    m_chosenUser->setEnabled(userNotice);
    m_chooseOtherLink->setEnabled(userNotice);
}

void CSystemNoticeFormPage::CheckAdminNoticeLength()
{
    // The focus may have left for OK or Cancel, which closed the sheet meanwhile.
    if (!isVisible() || GbkByteLength(m_adminNotice->toPlainText()) <= kMaxAdminNoticeLength)
        return;
    // The balloon is anchored to the edit and focus is put back, so the person stays in the box
    // until the text fits.
    CBalloonTip::Show(m_adminNotice, QStringLiteral("输入限制"),
                      QStringLiteral("只能输入300字节以内的文字！"), CBalloonTip::kWarning);
    m_adminNotice->setFocus();
}

bool CSystemNoticeFormPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only a move to another control counts: the window losing activation (for instance to
    // the balloon itself) must not show the balloon again.
    if (watched == m_adminNotice && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Queued: the balloon watches the edit with an event filter of its own, and adding one
        // while the edit's filters run would run this filter again.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            QMetaObject::invokeMethod(this, &CSystemNoticeFormPage::CheckAdminNoticeLength,
                                      Qt::QueuedConnection);
        }
    }
    // Never consumes the event; the edit still handles its own focus-out.
    return QWidget::eventFilter(watched, event);
}

} // namespace Dunmoor
