#pragma once

#include "db/CDbSQLite.h"

#include <QWidget>

class CNoVerticalListCtrl;
class CServerCore;
class QMenu;
class QPushButton;

namespace Dunmoor {

// User management page of the administration sheet (dialog 136): every account but the
// administrator's with its last login address and date. The administrator copies these values
// and deletes accounts; a deleted user who is online is told (code 21) and disconnected.
class CUserFormPage : public QWidget
{
    Q_OBJECT
public:
    enum Column { kUserNameColumn = 0, kLoginIpColumn = 1, kLoginDateColumn = 2 };
    static constexpr int kDateColumnWidth = 180;
    // With more rows than fit, the vertical scroll bar takes its room from the date column.
    static constexpr int kDateColumnWidthScrolled = 163;
    static constexpr int kRowsWithoutScrollBar = 15;

    explicit CUserFormPage(CServerCore &core, QWidget *parent = nullptr);

    // A new opening shows the page: button 1008 disabled, the accounts listed. Accounts
    // registered while the sheet is open appear at its next opening.
    void Load();

    // Commands 32782, 32787, 32788.
    void CopyUserName();
    void CopyLoginIp();
    void CopyLoginDate();
    // Button 1008, after a confirmation.
    void DeleteSelected();

    CNoVerticalListCtrl *List() const { return m_list; }
    QMenu *ContextMenu() const { return m_contextMenu; }

private:
    void CopyColumn(int column);

    CServerCore &m_core;
    CNoVerticalListCtrl *m_list;
    CDbSQLite m_db;
    QPushButton *m_deleteButton;
    QMenu *m_contextMenu;
};

} // namespace Dunmoor
