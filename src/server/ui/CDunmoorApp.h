#pragma once

#include <QString>

// Dunmoor's windowed start: one server per user, the administrator's login, then the main window
// until it closes.
class CDunmoorApp
{
public:
    // Runs the windowed program; the return value is the process's exit status.
    static int Run(int argc, char **argv);

    // The logged-in administrator; set once by a successful login.
    const QString &AdminName() const { return m_strAdminName; }

private:
    int InitInstance();

    QString m_strAdminName;
};
