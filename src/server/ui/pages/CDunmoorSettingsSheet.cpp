/*
 * Builds the administration sheet from six form pages and loads each page the first time it is
 * shown. On OK it writes back only the pages shown during this opening. The constructor wires page
 * signals to the sheet: the system notice page can jump to the notice page, and a notice chosen
 * there comes back to the system notice page together with its text. Filter edits go straight into
 * the settings' pending lists; OK refreshes these lists and Cancel resets them to the lists in
 * use. Core signals refresh a notice page only while the sheet is visible and that page has
 * already been shown.
 */
#include "CDunmoorSettingsSheet.h"

#include "CBalloonTip.h"
#include "CMsgFilterFormPage.h"
#include "CNoticeFormPage.h"
#include "CServerCore.h"
#include "CServerSettings.h"
#include "CSetPswFormPage.h"
#include "CSysSetFormPage.h"
#include "CSystemNoticeFormPage.h"
#include "CUserFormPage.h"
#include "MessageBox.h"
#include "db/CSqlStatement.h"

using namespace Dunmoor;

// Maps a menu command to a PageIndex value. For example, 32798 gives kMsgFilterPage (3), and any
// unlisted command gives -1.
int CDunmoorSettingsSheet::PageForCommand(int command)
{
    switch (command) {
    case 32800: return kSystemNoticePage;
    case 32776: return kNoticePage;
    case 32778: return kUserPage;
    case 32798: return kMsgFilterPage;
    case 32777: return kSetPswPage;
    case 32796: return kSysSetPage;
    default: return -1;
    }
}

CDunmoorSettingsSheet::CDunmoorSettingsSheet(CServerCore &core, QWidget *parent)
    : CAdvancedPropertySheet(QStringLiteral("服务器端管理"), parent)
    , m_core(core)
    , m_systemNoticePage(new CSystemNoticeFormPage(CServerSettings::DefaultUsersIniPath(), core.AdminName()))
    , m_noticePage(new CNoticeFormPage(core))
    , m_userPage(new CUserFormPage(core))
    , m_msgFilterPage(new CMsgFilterFormPage)
    , m_setPswPage(new CSetPswFormPage(core))
    , m_sysSetPage(new CSysSetFormPage(CServerSettings::DefaultUsersIniPath(), core.AdminName()))
{
    setObjectName(QStringLiteral("dunmoorSettingsSheet"));
    // The AddPage order must match the PageIndex values, because LoadPage, WasPageShown and
    // SetActivePage all take those indexes.
    AddPage(m_systemNoticePage, QStringLiteral("系统公告"));
    AddPage(m_noticePage, QStringLiteral("公告管理"));
    AddPage(m_userPage, QStringLiteral("用户管理"));
    AddPage(m_msgFilterPage, QStringLiteral("信息过滤"));
    AddPage(m_setPswPage, QStringLiteral("密码修改"));
    AddPage(m_sysSetPage, QStringLiteral("系统设置"));
    resize(620, 430);

    // When the handler returns false the sheet stays open, so a refused system notice check leaves
    // every page as typed.
    SetOkHandler([this] { return WriteShownPages(); });
    // Pages are filled on first show rather than in the constructor, so each opening reads data
    // only for the pages it actually shows.
    connect(this, &CAdvancedPropertySheet::pageFirstShown, this, &CDunmoorSettingsSheet::LoadPage);

    connect(m_systemNoticePage, &CSystemNoticeFormPage::chooseOtherUserRequested, this,
            [this] { SetActivePage(kNoticePage); });
    connect(m_noticePage, &CNoticeFormPage::systemNoticeChosen, this,
            &CDunmoorSettingsSheet::ChooseNoticeAsSystemNotice);

    CServerSettings &settings = m_core.Settings();
    connect(m_msgFilterPage, &CMsgFilterFormPage::publicListEdited, this,
            [&settings](const QString &text) { settings.SetPendingPublicFilter(text); });
    connect(m_msgFilterPage, &CMsgFilterFormPage::privateListEdited, this,
            [&settings](const QString &text) { settings.SetPendingPrivateFilter(text); });

    connect(&m_core, &CServerCore::noticeListChanged, this,
            &CDunmoorSettingsSheet::OnNoticeListChanged);
    connect(&m_core, &CServerCore::systemNoticeChanged, this,
            &CDunmoorSettingsSheet::OnSystemNoticeChanged);
}

CDunmoorSettingsSheet::~CDunmoorSettingsSheet() = default;

bool CDunmoorSettingsSheet::Run(int startPage)
{
    SetStartPage(startPage);
    // Blocks until the sheet closes. The result is true only for Accepted, which is reached only
    // after WriteShownPages has returned true.
    return DoModal() == QDialog::Accepted;
}

void CDunmoorSettingsSheet::LoadPage(int index)
{
    switch (index) {
    case kSystemNoticePage:
        m_systemNoticePage->Load();
        break;
    case kNoticePage:
        m_noticePage->Load();
        break;
    case kUserPage:
        m_userPage->Load();
        break;
    case kMsgFilterPage:
        // The filter page is the only page the sheet hands its data to. It gets the lists in use,
        // not any pending text.
        m_msgFilterPage->Load(m_core.Settings().PublicFilter(), m_core.Settings().PrivateFilter());
        break;
    case kSetPswPage:
        m_setPswPage->Load();
        break;
    case kSysSetPage:
        m_sysSetPage->Load();
        break;
    default:
        break;
    }
}

bool CDunmoorSettingsSheet::WriteShownPages()
{
    // The system notice check runs first. When it refuses, nothing else is written and the sheet
    // stays open.
    if (WasPageShown(kSystemNoticePage) && !WriteSystemNoticeChoice())
        return false;
    if (WasPageShown(kSysSetPage)) {
        // CloseChoice gives 1 for exit and 0 for hide. The second argument is true when
        // registration is allowed, which is the inverse of the check box.
        m_core.Settings().WriteSystemSettings(m_sysSetPage->CloseChoice(),
                                              !m_sysSetPage->IsRegistrationForbidden());
    }
    if (WasPageShown(kMsgFilterPage)) {
        // What the edits hold is what the administrator sees when pressing OK, whichever way
        // OK was reached (a click moves the focus out of the edit and stores it anyway).
        m_core.Settings().SetPendingPublicFilter(m_msgFilterPage->PublicText());
        m_core.Settings().SetPendingPrivateFilter(m_msgFilterPage->PrivateText());
    }
    // Reached only when every write went through. A refused check returns before this line, so the
    // typed password fields survive for another try.
    EndOpening();
    return true;
}

bool CDunmoorSettingsSheet::WriteSystemNoticeChoice()
{
    CServerSettings &settings = m_core.Settings();
    // A user notice only needs a chosen name. Only the administrator's own notice text is saved to
    // the database before the choice is written.
    if (m_systemNoticePage->IsUserNoticeChosen()) {
        const QString userName = m_systemNoticePage->ChosenUserName();
        if (userName.isEmpty()) {
            ShowMessageBox(this,
                           QStringLiteral("您还未选择用户，请选择其中一个用户的公告作为系统公告！"),
                           QStringLiteral("警告信息"), MessageIcon::Warning);
            return false;
        }
        settings.WriteNoticeChoice(false, userName);
        return true;
    }
    // The core reports a failure itself ("打不开数据库！" / "数据库更新失败！"); the sheet stays
    // open with nothing written, so Cancel still leaves the old choice in force.
    if (m_core.SaveAdminNotice(m_systemNoticePage->AdminNoticeText()) != SaveNoticeResult::Saved)
        return false;
    // The choice is written only after the notice text was saved, so a failed save never leaves
    // the settings pointing at an unsaved text.
    settings.WriteNoticeChoice(true, m_core.AdminName());
    return true;
}

void CDunmoorSettingsSheet::ChooseNoticeAsSystemNotice(const QString &userName)
{
    // Switches pages first, so the user is chosen on the system notice page even when the notice
    // text cannot be read.
    SetActivePage(kSystemNoticePage);
    m_systemNoticePage->ChooseUser(userName);
    QString text;
    // If the database cannot be opened, this returns after ChooseUser without setting any notice
    // text.
    if (!m_noticePage->ReadNoticeDetail(userName, &text))
        return;
    // A user deleted since the list was loaded has no notice; never show the "(null)" marker.
    m_systemNoticePage->SetChosenUserNotice(text == CSqlStatement::NullText() ? QString() : text);
}

void CDunmoorSettingsSheet::OnNoticeListChanged()
{
    // Only a page that has already been shown is refreshed. A page not yet shown gets fresh data
    // from LoadPage when it first appears.
    if (isVisible() && WasPageShown(kNoticePage))
        m_noticePage->Reload();
}

void CDunmoorSettingsSheet::OnSystemNoticeChanged(const QString &text)
{
    if (isVisible() && WasPageShown(kSystemNoticePage))
        m_systemNoticePage->SetChosenUserNotice(text);
}

void CDunmoorSettingsSheet::reject()
{
    // Cancel changes nothing: filter text typed during this opening is dropped, not kept for a
    // later OK.
    CServerSettings &settings = m_core.Settings();
    // Setting the pending lists back to the lists in use undoes whatever the filter page's
    // focus-out signals stored during this opening.
    settings.SetPendingPublicFilter(settings.PublicFilter());
    settings.SetPendingPrivateFilter(settings.PrivateFilter());
    EndOpening();
    CAdvancedPropertySheet::reject();
}

void CDunmoorSettingsSheet::EndOpening()
{
    // No typed password stays behind in the page, whichever way the sheet closes.
    m_setPswPage->ClearFields();
    // Removes a balloon tip left by the password page's checks, so the tip does not outlive the
    // sheet.
    CBalloonTip::HideCurrent();
}
