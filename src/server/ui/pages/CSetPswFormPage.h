#pragma once

#include "ServerTypes.h"

#include <QWidget>

class CServerCore;

class QLineEdit;
class QPushButton;

namespace Dunmoor {

// Administrator password page of the administration sheet (dialog 137): checks the old password
// and a repeated new one, then stores the new password's hash. Every failed check shows one
// balloon tip on the field concerned and leaves the fields as typed. The core checks the old
// password and stores the new hash off the event loop; the answer comes back here.
class CSetPswFormPage : public QWidget
{
    Q_OBJECT
public:
    CSetPswFormPage(CServerCore &core, QWidget *parent = nullptr);

    // Shows the administrator's name and puts the focus on the old password.
    void Load();
    // Empties the three password fields (button 1028; also when the sheet closes either way, so
    // no typed password stays behind in the page).
    void ClearFields();
    // Button 1027: the checks of the page, then the change by the core. The success message
    // comes once the core has stored the password.
    void ApplyChange();

private:
    void OnChangeDone(AdminPasswordResult result);

    CServerCore &m_core;
    QPushButton *m_apply;
    QLineEdit *m_adminName;
    QLineEdit *m_oldPassword;
    QLineEdit *m_newPassword;
    QLineEdit *m_repeatPassword;
};

} // namespace Dunmoor
