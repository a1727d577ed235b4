/*
 * Parses the headless command line. IsRequested scans the raw argv for an exact --headless. Parse
 * walks the argument list, filling a HeadlessOptions, and stops at the first bad argument with
 * error set.
 */
#include "HeadlessOptions.h"

#include <cstring>

namespace {

// "ADDR:PORT" with a dotted IPv4 address or a bracketed IPv6 one.
bool parseListen(const QString &value, QHostAddress *address, int *port)
{
    // The last colon splits host from port, so "[::1]:2256" gives host ::1 once the brackets are
    // removed, and port 2256; a missing colon or an empty host such as ":2256" fails.
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString host = value.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool numeric = false;
    // Any integer passes here, even a negative one or one above 65535; only a non-numeric port
    // fails.
    const int number = value.mid(colon + 1).toInt(&numeric);
    if (!numeric || !address->setAddress(host))
        return false;
    *port = number;
    return true;
}

} // namespace

QString HeadlessOptions::Usage()
{
    return QStringLiteral("usage: dunmoor [--headless [--listen ADDR:PORT]]");
}

bool HeadlessOptions::IsRequested(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0)
            return true;
    }
    return false;
}

HeadlessOptions HeadlessOptions::Parse(const QStringList &arguments)
{
    HeadlessOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--headless")) {
            options.headless = true;
        } else if (argument == QLatin1String("--listen")
                   || argument.startsWith(QLatin1String("--listen="))) {
            QString value;
            // --listen=VALUE takes everything after the first '='. A bare --listen takes the next
            // argument, or an empty value when none is left, and an empty value then fails.
            if (argument.contains(QLatin1Char('=')))
                value = argument.section(QLatin1Char('='), 1);
            else if (i + 1 < arguments.size())
                value = arguments.at(++i);
            if (!parseListen(value, &options.address, &options.port)) {
                options.error = QStringLiteral("--listen needs ADDR:PORT, for example "
                                               "127.0.0.1:2256; got \"%1\"").arg(value);
                return options;
            }
            // A later --listen overwrites the address and port of an earlier one.
            options.hasListen = true;
        } else {
            options.error = QStringLiteral("unknown argument \"%1\"; ").arg(argument) + Usage();
            return options;
        }
    }
    if (options.hasListen && !options.headless)
        options.error = QStringLiteral("--listen needs --headless; ") + Usage();
    return options;
}
