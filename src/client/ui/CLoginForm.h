#pragma once

#include "CLoginExchange.h"
#include "CRegisterForm.h"
#include "CServerAddressSettings.h"

#include <QDialog>
#include <QPointer>

class CLoginState;
class QLineEdit;
class QPushButton;

namespace Kestwick {

// The server has a login window of the same class name; the namespace keeps the two apart in a
// program (or test) that links both.
//
// The login window (dialog 129): name and password, a collapsible network area with the server
// address and port, and the registration button. A login runs asynchronously; the window stays
// usable meanwhile. It ends with Accepted once the login state holds the logged-in connection.
// Closing it while an attempt runs stops the attempt quietly.
class CLoginForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 414;
    static constexpr int kCollapsedHeight = 288;
    static constexpr int kExpandedHeight = 375;
    static constexpr int kRecollapsedHeight = 294;

    explicit CLoginForm(CLoginState &state, QWidget *parent = nullptr);

    // Button 1: checks the input and starts a login attempt.
    void OnLogin();
    // Button 1000: shows or hides the network area.
    void OnNetworkSettings();
    // Button 1007: opens the registration window for the address and port shown.
    void OnRegister();
    bool IsAttemptRunning() const { return m_exchange.IsRunning(); }
    // The registration window while it is open (for tests and the flow).
    CRegisterForm *RegisterForm() const { return m_registerForm; }
    void SetConnectTimeout(int ms) { m_exchange.SetConnectTimeout(ms); }

    quint32 m_dwServerIP = CServerAddressSettings::kDefaultAddress;
    int m_nPort = CServerAddressSettings::kDefaultPort;

public slots:
    void done(int result) override;

private:
    void BuildControls();
    void LoadNetworkSettings();
    // Copies address and port from the controls; false (with a tip) for an address that is not
    // a complete IPv4 address.
    bool TransferControls();
    void ShowControlsValues();
    void OnPortChanged();
    void OnLoginFinished(CLoginExchange::Outcome outcome);
    void SetAttemptRunning(bool running);

    CLoginState &m_state;
    CLoginExchange m_exchange;
    CServerAddressSettings m_ipIni;
    quint32 m_dwAttemptIP = 0;
    int m_nAttemptPort = 0;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QLineEdit *m_connectionAnchor = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    QLineEdit *m_portEdit = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_networkButton = nullptr;
    QPushButton *m_registerButton = nullptr;
    QPointer<CRegisterForm> m_registerForm;
};

} // namespace Kestwick
