#pragma once

#include "admin/CAdminAccount.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace Dunmoor {

// The administrator's login (dialog 129). The name field always holds "admin"; OK checks the
// password (and on the first run creates the database and the administrator account) through
// the server core and reports each failed check as a balloon tip on the field concerned. On
// success AdminName() holds the logged-in name and the form closes with Accepted.
class CLoginForm : public QDialog
{
    Q_OBJECT
public:
    explicit CLoginForm(QWidget *parent = nullptr);

    QString AdminName() const { return m_strAdminName; }

    static QString FixedAdminName() { return QStringLiteral("admin"); }

public slots:
    void accept() override;

private:
    void KeepAdminName();
    void ShowAgreement();

    QLineEdit *m_editName;       // id1022
    QLineEdit *m_editPassword;   // id1001
    QPushButton *m_btnLogin;     // id1
    QPushButton *m_btnAgreement; // id1002
    CAdminAccount m_account;   // the login's database connection
    QString m_strAdminName;
};

} // namespace Dunmoor
