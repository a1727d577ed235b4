#pragma once

#include "CLoginForm.h"
#include "CLoginState.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <memory>

class CKestwickSession;

// The client program: owns the login state for the life of the program and runs the flow
// login window → main window. Several clients may run on one machine.
class CKestwickApp : public QObject
{
    Q_OBJECT

public:
    CKestwickApp();
    ~CKestwickApp() override;

    // The whole program: the application object, the login window, then the main window until
    // it ends. Returns the exit status.
    static int Run(int argc, char **argv);

    // Shows the login window. An accepted login opens the main window; a cancelled one ends the
    // program (finished()).
    void Start();

    CLoginState &State() { return m_state; }
    Kestwick::CLoginForm *LoginForm() const { return m_loginForm; }
    QDialog *MainWindow() const { return m_mainWindow; }
    CKestwickSession *Session() const { return m_session.get(); }

signals:
    // The program is over: the login window was cancelled or the main window ended.
    void finished();

private:
    void OnLoginFinished(int result);
    void OpenMainWindow();

    CLoginState m_state;
    QPointer<Kestwick::CLoginForm> m_loginForm;
    std::unique_ptr<CKestwickSession> m_session;
    QPointer<QDialog> m_mainWindow;
};
