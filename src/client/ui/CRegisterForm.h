#pragma once

#include "CRegisterExchange.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The registration window (dialog 130): an agreement page that must be accepted, then the
// account form. The name and password are checked here; the request runs asynchronously on its
// own short connection. Ends with Accepted when the server registered the account. Closing it
// while a request runs stops the request quietly.
class CRegisterForm : public QDialog
{
    Q_OBJECT

public:
    CRegisterForm(quint32 serverAddress, int port, QWidget *parent = nullptr);

    static QString AgreementText();
    bool IsFormShown() const { return m_bFormShown; }
    bool IsRequestRunning() const { return m_exchange.IsRunning(); }
    void SetConnectTimeout(int ms) { m_exchange.SetConnectTimeout(ms); }

    // Button 1: the next page, or the registration on the account form.
    void OnOk();

public slots:
    void done(int result) override;

private:
    void BuildControls();
    void ShowAccountForm();
    void Register();
    void OnRegisterFinished(CRegisterExchange::Outcome outcome);
    void SetRequestRunning(bool running);

    quint32 m_dwServerIP;
    int m_nPort;
    bool m_bFormShown = false;
    CRegisterExchange m_exchange;
    QGroupBox *m_group = nullptr;
    QPlainTextEdit *m_agreement = nullptr;
    QCheckBox *m_agreeBox = nullptr;
    QList<QLabel *> m_labels;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QLineEdit *m_confirmEdit = nullptr;
    QLineEdit *m_connectionAnchor = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
