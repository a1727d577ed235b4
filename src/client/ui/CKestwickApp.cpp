/*
 * Drives the client from start to end. Run builds the QApplication, installs the font
 * substitutions and the skin, and keeps one CKestwickApp alive until finished() quits the event
 * loop. Start shows the login form, which fills the shared CLoginState; an accepted login that
 * left an open socket creates the session and the main window. Ending the main window disconnects
 * the session and finishes the program. Without CKestwickDlg.h at build time, a plain dialog
 * showing the user name is built in place of the main window.
 */
#include "CKestwickApp.h"

#include "CKestwickSession.h"
#include "CLoginForm.h"
#include "CjkFonts.h"
#include "SkinH.h"

#include <QApplication>

#if __has_include("CKestwickDlg.h")
#include "CKestwickDlg.h"
#define KESTWICK_HAS_MAIN_WINDOW 1
#else
#include "ClientAlerts.h"
#include "MessageBox.h"
#include <QLabel>
#include <QVBoxLayout>
#define KESTWICK_HAS_MAIN_WINDOW 0
#endif

CKestwickApp::CKestwickApp() = default;

CKestwickApp::~CKestwickApp()
{
    // The windows go before the session and the state they refer to.
    delete m_mainWindow;
    delete m_loginForm;
    m_session.reset();
}

int CKestwickApp::Run(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The main window can hide to the notification area: only its end ends the program.
    app.setQuitOnLastWindowClosed(false);
    InstallCjkFontSubstitutions();
    SkinH_Attach();

    CKestwickApp kestwick;
    QObject::connect(&kestwick, &CKestwickApp::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    kestwick.Start();
    return app.exec();
}

void CKestwickApp::Start()
{
    m_loginForm = new Kestwick::CLoginForm(m_state);
    m_loginForm->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_loginForm, &QDialog::finished, this, &CKestwickApp::OnLoginFinished);
    m_loginForm->show();
}

void CKestwickApp::OnLoginFinished(int result)
{
    // A login that ends without a socket is treated like a cancelled one.
    if (result != QDialog::Accepted || !m_state.m_sock) {
        emit finished();
        return;
    }
    OpenMainWindow();
}

void CKestwickApp::OpenMainWindow()
{
    // Created only after login, so the session sees the filled-in state.
    m_session = std::make_unique<CKestwickSession>(m_state);
#if KESTWICK_HAS_MAIN_WINDOW
    m_mainWindow = new CKestwickDlg(m_state, *m_session);
#else
    // Until the chat window exists: a plain window that keeps the connection and ends with it.
    m_mainWindow = new QDialog;
    m_mainWindow->setWindowTitle(
        QStringLiteral("Brellow局域网聊天_「%1」在线").arg(m_state.m_strUserName));
    auto *layout = new QVBoxLayout(m_mainWindow);
    layout->addWidget(new QLabel(QStringLiteral("已登录：%1").arg(m_state.m_strUserName)));
    QDialog *window = m_mainWindow;
    connect(m_session.get(), &CKestwickSession::connectionEnded, window,
            [window](const QString &caption, const QString &text, AlertIcon icon) {
                ShowMessageBox(window, text, caption, ToMessageIcon(icon));
                window->reject();
            });
    // This branch starts the session itself; CKestwickDlg starts it in its own constructor.
    m_session->Start();
#endif
    m_mainWindow->setAttribute(Qt::WA_DeleteOnClose);
    // Disconnecting before finished lets the session close the connection while the event loop
    // still runs.
    connect(m_mainWindow, &QDialog::finished, this, [this]() {
        if (m_session)
            m_session->Disconnect();
        emit finished();
    });
    m_mainWindow->show();
}
