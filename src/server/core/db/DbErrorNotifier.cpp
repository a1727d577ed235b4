/*
 * Keeps one replaceable handler for database error reports and sends every notify call to it.
 * Until setHandler installs another handler, reports print as "caption: text" on standard error.
 */
#include "DbErrorNotifier.h"

#include <cstdio>

namespace {

void printToStandardError(const QString &caption, const QString &text)
{
    const QByteArray line = (caption + QStringLiteral(": ") + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

DbErrorNotifier::Handler &currentHandler()
{
    // The function-local static is built on first use, so notify works even from code that runs
    // during static initialisation.
    static DbErrorNotifier::Handler handler = printToStandardError;
    return handler;
}

} // namespace

void DbErrorNotifier::setHandler(Handler handler)
{
    currentHandler() = handler ? std::move(handler) : Handler(printToStandardError);
}

void DbErrorNotifier::notify(const QString &caption, const QString &text)
{
    currentHandler()(caption, text);
}

QString DbErrorNotifier::defaultErrorCaption()
{
    // A box without a caption of its own shows the system's "Error" title.
    return QStringLiteral("错误");
}
