/*
 * Formats and writes what the headless server prints. Attach connects the core's transcript and
 * message-box signals to lambdas that use PrintLine, StampedLine and BodyLines.
 */
#include "HeadlessOutput.h"

#include "CServerCore.h"

#include <QRegularExpression>
#include <QStringList>

namespace HeadlessOutput {

void PrintLine(std::FILE *stream, const QString &line)
{
    // Each call writes one whole line; callers pass the text without its newline.
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString StampedLine(const QString &text, const QTime &time)
{
    return text + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

QString BodyLines(const QString &body)
{
    // CR LF is tried first, so it counts as one break: "a\r\nb" gives "    a\n    b", and an empty
    // body gives one line of four blanks.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = body.split(lineBreak);
    for (QString &line : lines)
        line.prepend(QStringLiteral("    "));
    return lines.join(QLatin1Char('\n'));
}

void Attach(CServerCore &core, QObject *context)
{
    // context is the receiver, so each connection ends when context is destroyed; the numeric
    // argument and the font are ignored.
    QObject::connect(&core, &CServerCore::systemLine, context,
                     [](const QString &text, quint32) { PrintLine(stdout, StampedLine(text)); });
    QObject::connect(&core, &CServerCore::chatMessage, context,
                     [](const QString &header, quint32, const QString &body, const ChatFont &) {
                         PrintLine(stdout, StampedLine(header));
                         PrintLine(stdout, BodyLines(body));
                     });
    QObject::connect(&core, &CServerCore::messageBox, context,
                     [](const QString &caption, const QString &text, ServerMessageIcon) {
                         PrintLine(stderr, caption + QStringLiteral(": ") + text);
                     });
    QObject::connect(&core, &CServerCore::startFailed, context,
                     [](const QString &title, const QString &text) {
                         PrintLine(stderr, title + QStringLiteral(": ") + text);
                     });
}

} // namespace HeadlessOutput
