#pragma once

#include "CAdvancedPropertySheet.h"

class CServerCore;

namespace Dunmoor {
class CMsgFilterFormPage;
class CNoticeFormPage;
class CSetPswFormPage;
class CSysSetFormPage;
class CSystemNoticeFormPage;
class CUserFormPage;
}

// Dunmoor's administration sheet "服务器端管理": six pages in the order of menu 133. The main
// window keeps one sheet for its whole life (the pages keep their members between openings) and
// opens it from the menu:
//
//     const int page = CDunmoorSettingsSheet::PageForCommand(command);   // 32800 ... 32796
//     if (m_sheet->Run(page))
//         m_core.ApplySheetResults();
//
// OK writes the settings of the pages shown during this opening (system notice page: NoticeUser,
// IsAdminNotice and the administrator's notice; system settings page: IsCloseExit and
// IsCanRegister) and keeps the sheet open after a refused check; the filter lists typed on the
// filter page stay pending in the core's settings until ApplySheetResults saves them. Cancel (or
// the close button) writes nothing and drops pending filter text.
//
// While the sheet is open, the notice management page reloads when the core reports changed
// notices, and the system notice page shows a new system notice text as it arrives.
class CDunmoorSettingsSheet : public CAdvancedPropertySheet
{
    Q_OBJECT
public:
    enum PageIndex {
        kSystemNoticePage = 0,   // 系统公告, command 32800
        kNoticePage = 1,         // 公告管理, command 32776
        kUserPage = 2,           // 用户管理, command 32778
        kMsgFilterPage = 3,      // 信息过滤, command 32798
        kSetPswPage = 4,         // 密码修改, command 32777
        kSysSetPage = 5,         // 系统设置, command 32796
    };

    // The page a command of menu 133 opens, or -1 for any other command.
    static int PageForCommand(int command);

    // The core must outlive the sheet. parent: the main window.
    explicit CDunmoorSettingsSheet(CServerCore &core, QWidget *parent = nullptr);
    ~CDunmoorSettingsSheet() override;

    // Opens the sheet modally at startPage; true when it was closed with OK (then run
    // CServerCore::ApplySheetResults). WasPageShown(index) tells which pages this opening showed.
    bool Run(int startPage);

    Dunmoor::CSystemNoticeFormPage *SystemNoticePage() const { return m_systemNoticePage; }
    Dunmoor::CNoticeFormPage *NoticePage() const { return m_noticePage; }
    Dunmoor::CUserFormPage *UserPage() const { return m_userPage; }
    Dunmoor::CMsgFilterFormPage *MsgFilterPage() const { return m_msgFilterPage; }
    Dunmoor::CSetPswFormPage *SetPswPage() const { return m_setPswPage; }
    Dunmoor::CSysSetFormPage *SysSetPage() const { return m_sysSetPage; }

public slots:
    void reject() override;

private:
    void LoadPage(int index);
    // The sheet's own OK: false keeps it open.
    bool WriteShownPages();
    bool WriteSystemNoticeChoice();
    void ChooseNoticeAsSystemNotice(const QString &userName);
    void OnSystemNoticeChanged(const QString &text);
    void OnNoticeListChanged();
    void EndOpening();

    CServerCore &m_core;
    Dunmoor::CSystemNoticeFormPage *m_systemNoticePage;
    Dunmoor::CNoticeFormPage *m_noticePage;
    Dunmoor::CUserFormPage *m_userPage;
    Dunmoor::CMsgFilterFormPage *m_msgFilterPage;
    Dunmoor::CSetPswFormPage *m_setPswPage;
    Dunmoor::CSysSetFormPage *m_sysSetPage;
};
