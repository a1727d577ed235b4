#pragma once

#include <QWidget>

class CKestwickSession;
class QLineEdit;

namespace Kestwick {

// The user's password page (dialog 142, "密码修改"): checks the typed passwords and sends the
// change request; the server's answer arrives through the session. The fields are emptied by
// "重置", by an accepted change, and whenever the sheet closes, so no password stays behind.
class CSetPswFormPage : public QWidget
{
    Q_OBJECT
public:
    explicit CSetPswFormPage(CKestwickSession &session, QWidget *parent = nullptr);

    // Shows the user name.
    void Load();
    // "应用" (1040): true when the request was sent.
    bool Apply();
    // "重置" (1023).
    void Reset();

private:
    CKestwickSession &m_session;
    QLineEdit *m_userEdit;
    QLineEdit *m_oldPassword;
    QLineEdit *m_newPassword;
    QLineEdit *m_repeatPassword;
};

} // namespace Kestwick
