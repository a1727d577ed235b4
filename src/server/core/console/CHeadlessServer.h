#pragma once

#include "HeadlessOptions.h"

#include <QObject>

#include <memory>

class CAdminConsole;
class CConsoleInput;
class CServerCore;
class CStopSignals;

// `dunmoor --headless`: the server core without windows, in the working directory's ini/ and
// data/. The administrator's password comes from BRELLOW_ADMIN_PASSWORD and passes the login
// window's checks; standard input is the administrator's console; SIGINT, SIGTERM and the console's
// `stop` close every connection and end the program with status 0.
class CHeadlessServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kExitFailure = 1;
    static constexpr int kExitUsage = 2;

    explicit CHeadlessServer(const HeadlessOptions &options, QObject *parent = nullptr);
    ~CHeadlessServer() override;

    // Logs the administrator in, loads the settings, listens and opens the console. 0 when the
    // server runs; otherwise the exit status, with the reason printed on standard error.
    int Start();
    // Closes every connection and the listening socket; emits stopped once.
    void Stop();

    // The whole program in headless mode.
    static int Run(int argc, char **argv);

signals:
    void stopped();

private:
    void OnConsoleLine(const QString &line);
    void OpenConsole();

    HeadlessOptions m_options;
    CStopSignals *m_stopSignals = nullptr;
    std::unique_ptr<CServerCore> m_core;
    CAdminConsole *m_console = nullptr;
    CConsoleInput *m_input = nullptr;
    bool m_bStopped = false;
};
