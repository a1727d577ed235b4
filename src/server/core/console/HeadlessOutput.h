#pragma once

#include <QString>
#include <QTime>

#include <cstdio>

class CServerCore;
class QObject;

// What the headless server prints: transcript lines on standard output, each with its time
// stamp, and message boxes on standard error as "caption: text". Every line is flushed at once,
// so a reader of a pipe sees it without delay.
namespace HeadlessOutput {

void PrintLine(std::FILE *stream, const QString &line);

// A transcript header or system line: the text, a blank and the time as hh:mm:ss.
QString StampedLine(const QString &text, const QTime &time = QTime::currentTime());
// A message body: each of its lines indented, as the transcript indents bodies.
QString BodyLines(const QString &body);

// Prints the core's transcript and message boxes for as long as context lives.
void Attach(CServerCore &core, QObject *context);

} // namespace HeadlessOutput
