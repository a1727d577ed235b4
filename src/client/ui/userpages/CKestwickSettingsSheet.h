#pragma once

#include "CAdvancedPropertySheet.h"

class CKestwickSession;

namespace Kestwick {

class CMyNoticeFormPage;
class CSetPswFormPage;
class CSysSetFormPage;

// Kestwick's settings sheet ("高级设置"): the personal notice, password and system settings pages
// in this order. Each page loads when first shown in an opening; when the sheet closes either way
// the password page forgets what was typed and the notice page's "提交" is enabled again.
class CKestwickSettingsSheet : public CAdvancedPropertySheet
{
    Q_OBJECT
public:
    enum Page { kNoticePage = 0, kPasswordPage = 1, kSystemPage = 2 };

    CKestwickSettingsSheet(CKestwickSession &session, const QString &usersIniPath,
                           QWidget *parent = nullptr);

    CMyNoticeFormPage *NoticePage() const { return m_noticePage; }
    CSetPswFormPage *PasswordPage() const { return m_passwordPage; }
    CSysSetFormPage *SystemPage() const { return m_systemPage; }

private:
    void LoadPage(int index);
    void OnClosed();

    CMyNoticeFormPage *m_noticePage;
    CSetPswFormPage *m_passwordPage;
    CSysSetFormPage *m_systemPage;
};

} // namespace Kestwick
