/*
 * Wires the headless program together. Run parses the arguments and builds the server. Start logs
 * the administrator in, creates the core, routes its output, listens and only then opens the
 * console. Every stop path (a signal, the console's stop, the destructor) goes through Stop, which
 * runs once and emits stopped; Run turns that into a queued exit of the event loop.
 */
#include "CHeadlessServer.h"

#include "CAdminConsole.h"
#include "CConsoleInput.h"
#include "CServerCore.h"
#include "CStopSignals.h"
#include "HeadlessOutput.h"
#include "admin/CAdminAccount.h"

#include <QCoreApplication>

#include <csignal>
#include <fcntl.h>

namespace {

constexpr char kPasswordVariable[] = "BRELLOW_ADMIN_PASSWORD";

bool standardInputIsOpen()
{
    // F_GETFD fails with -1 when descriptor 0 is not open, for example when the program was
    // started with standard input closed.
    return ::fcntl(0, F_GETFD) != -1;
}

} // namespace

CHeadlessServer::CHeadlessServer(const HeadlessOptions &options, QObject *parent)
    : QObject(parent), m_options(options)
{
    // Installed first, so a signal during the login still ends the program cleanly.
    m_stopSignals = new CStopSignals(this);
    connect(m_stopSignals, &CStopSignals::stopRequested, this, &CHeadlessServer::Stop);
}

CHeadlessServer::~CHeadlessServer()
{
    Stop();
}

int CHeadlessServer::Start()
{
    const AdminLoginResult login =
        CAdminAccount().Login(qEnvironmentVariable(kPasswordVariable));
    // The login's text is printed whenever it has one, whether the login succeeded or not.
    if (!login.text.isEmpty())
        HeadlessOutput::PrintLine(stderr, login.title + QStringLiteral(": ") + login.text);
    if (!login.Succeeded())
        return kExitFailure;

    m_core = std::make_unique<CServerCore>(CAdminAccount::AdminName());
    HeadlessOutput::Attach(*m_core, this);
    m_core->LoadSettings();

    const QHostAddress address =
        m_options.hasListen ? m_options.address : m_core->Settings().ListenAddress();
    const int port = m_options.hasListen ? m_options.port : m_core->Settings().ListenPort();
    // A port beyond 16 bits is refused by the core's own port rule, with its own message.
    const quint16 checkedPort = quint16(CServerCore::IsValidPort(port) ? port : 0);
    if (m_core->StartServer(address, checkedPort) != StartResult::Started)
        return kExitFailure;
    HeadlessOutput::PrintLine(stdout, QStringLiteral("Dunmoor listening on %1:%2")
                                          .arg(m_core->ServerAddress().toString())
                                          .arg(m_core->ServerPort()));
    OpenConsole();
    return 0;
}

void CHeadlessServer::OpenConsole()
{
    m_console = new CAdminConsole(*m_core, this);
    connect(m_console, &CAdminConsole::stopRequested, this, &CHeadlessServer::Stop);
    // Without standard input no lines ever reach the console, and SIGINT and SIGTERM remain the
    // ways to stop.
    if (!standardInputIsOpen())
        return;
    m_input = new CConsoleInput(0, this);
    connect(m_input, &CConsoleInput::lineReceived, this, &CHeadlessServer::OnConsoleLine);
}

void CHeadlessServer::OnConsoleLine(const QString &line)
{
    // Once stopped, further lines are dropped rather than run against a core whose server has
    // stopped.
    if (m_bStopped)
        return;
    for (const QString &answer : m_console->Execute(line))
        HeadlessOutput::PrintLine(stdout, answer);
}

void CHeadlessServer::Stop()
{
    if (m_bStopped)
        return;
    m_bStopped = true;
    if (m_input)
        m_input->disconnect(this);
    // m_core is null when Start failed at the login, so the destructor's Stop then has nothing to
    // close.
    if (m_core)
        m_core->StopServer();
    emit stopped();
}

int CHeadlessServer::Run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A client or a reader of our output that goes away must not end the server.
    std::signal(SIGPIPE, SIG_IGN);

    const HeadlessOptions options = HeadlessOptions::Parse(app.arguments().mid(1));
    if (!options.error.isEmpty()) {
        HeadlessOutput::PrintLine(stderr, options.error);
        return kExitUsage;
    }
    CHeadlessServer server(options);
    // Queued, so the exit is requested from the event loop after Stop and the slot that called it
    // have returned.
    connect(&server, &CHeadlessServer::stopped, &app, [] { QCoreApplication::exit(0); },
            Qt::QueuedConnection);
    const int status = server.Start();
    if (status != 0)
        return status;
    return app.exec();
}
