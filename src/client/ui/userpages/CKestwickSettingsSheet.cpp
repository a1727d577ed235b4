/*
 * Builds the three pages in the order of the Page enum, so the tab index that pageFirstShown
 * carries names the page whose Load should run. The finished signal fires whether the sheet is
 * accepted or rejected, and then the password page is cleared and the notice page is told.
 */
#include "CKestwickSettingsSheet.h"

#include "CKestwickSession.h"
#include "CLoginState.h"
#include "CMyNoticeFormPage.h"
#include "CSetPswFormPage.h"
#include "CSysSetFormPage.h"

namespace Kestwick {

CKestwickSettingsSheet::CKestwickSettingsSheet(CKestwickSession &session,
                                               const QString &usersIniPath, QWidget *parent)
    : CAdvancedPropertySheet(QStringLiteral("高级设置"), parent)
    , m_noticePage(new CMyNoticeFormPage(session))
    , m_passwordPage(new CSetPswFormPage(session))
    , m_systemPage(new CSysSetFormPage(usersIniPath, session.State().m_strUserName))
{
    AddPage(m_noticePage, QStringLiteral("个人公告"));
    AddPage(m_passwordPage, QStringLiteral("密码修改"));
    AddPage(m_systemPage, QStringLiteral("系统设置"));
    resize(520, 360);
    connect(this, &CAdvancedPropertySheet::pageFirstShown, this, &CKestwickSettingsSheet::LoadPage);
    // Connected to finished rather than accepted so that cancelling the sheet also clears the
    // typed passwords.
    connect(this, &QDialog::finished, this, &CKestwickSettingsSheet::OnClosed);
}

void CKestwickSettingsSheet::LoadPage(int index)
{
    switch (index) {
    case kNoticePage: m_noticePage->Load(); break;
    case kPasswordPage: m_passwordPage->Load(); break;
    case kSystemPage: m_systemPage->Load(); break;
    default: break;
    }
}

void CKestwickSettingsSheet::OnClosed()
{
    m_passwordPage->Reset();
    m_noticePage->OnSheetClosed();
}

} // namespace Kestwick
