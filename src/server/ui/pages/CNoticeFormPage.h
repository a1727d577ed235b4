#pragma once

#include "db/CDbSQLite.h"

#include <QWidget>

class CNoVerticalListCtrl;
class CServerCore;
class QLabel;
class QMenu;
class QPushButton;

namespace Dunmoor {

// Notice management page of the administration sheet (dialog 135): the users' published notices
// (never the administrator's, never one without a title). The administrator reads a notice,
// copies a name or a title, deletes notices (the clients get the new notice list at once) and
// picks a user's notice as the system notice.
class CNoticeFormPage : public QWidget
{
    Q_OBJECT
public:
    enum Column { kDateColumn = 0, kUserNameColumn = 1, kTitleColumn = 2 };

    explicit CNoticeFormPage(CServerCore &core, QWidget *parent = nullptr);
    ~CNoticeFormPage() override;

    // A new opening shows the page: button 1031 disabled, the list loaded.
    void Load();
    // Reloads the list from the database; false (after telling the administrator) when the
    // database cannot be opened. The delete button keeps its state.
    bool Reload();

    // Command 32802 / a double click on a row: the details dialog (CUserNoticeShow), modal. It
    // exists only while it shows, so its 退出 button (id2) is never mistaken for the sheet's
    // Cancel.
    void ShowDetailsOfSelection();
    void ShowDetails(int row);
    // Commands 32782 and 32783.
    void CopyUserName();
    void CopyTitle();
    // Button 1031, after a confirmation.
    void DeleteSelected();
    // Link 1048: asks the sheet to take the selected user's notice as system notice.
    void ChooseSelectedAsSystemNotice();

    // The notice text of a user as stored ("(null)" for an unknown user); false when the database
    // cannot be opened.
    bool ReadNoticeDetail(const QString &userName, QString *text);

    CNoVerticalListCtrl *List() const { return m_list; }
    QMenu *ContextMenu() const { return m_contextMenu; }

signals:
    void systemNoticeChosen(const QString &userName);

private:
    // Row of the first selected item, or -1 after telling the administrator to select one.
    int RequireSelection();
    void CopyColumn(int column);

    CServerCore &m_core;
    CDbSQLite m_db;
    CNoVerticalListCtrl *m_list;
    QPushButton *m_deleteButton;
    QLabel *m_chooseLink;
    QMenu *m_contextMenu;
    bool m_bReportingOpenFailure = false;
};

} // namespace Dunmoor
