#include "CDunmoorApp.h"

#include "CDunmoorDlg.h"
#include "CLoginForm.h"
#include "CServerCore.h"
#include "CSingleInstance.h"
#include "ServerMessageBoxes.h"

#include "CjkFonts.h"

#include <QApplication>

int CDunmoorApp::Run(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dunmoor"));
    CDunmoorApp dunmoor;
    return dunmoor.InitInstance();
}

int CDunmoorApp::InitInstance()
{
    CSingleInstance instance;
    if (!instance.TryBecomePrimary()) {
        // Another server runs: bring its window forward and end without a window of our own.
        instance.NotifyPrimary();
        return 0;
    }

    InstallCjkFontSubstitutions();
    ServerMessageBoxes::InstallDatabaseErrorBoxes();

    Dunmoor::CLoginForm login;
    if (login.exec() != QDialog::Accepted)
        return 0;
    m_strAdminName = login.AdminName();

    CServerCore core(m_strAdminName);
    // The window may hide in the tray; only its end ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    CDunmoorDlg dialog(core);
    QObject::connect(&dialog, &QDialog::finished, qApp, &QCoreApplication::quit);
    dialog.show();
    QApplication::exec();
    return 0;
}
