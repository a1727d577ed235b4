#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

// The command line of `dunmoor --headless [--listen ADDR:PORT]`.
struct HeadlessOptions
{
    bool headless = false;
    bool hasListen = false;
    QHostAddress address;
    int port = 0;      // as written; the server's port rule judges it
    QString error;     // set when the command line cannot be used

    // arguments without the program name.
    static HeadlessOptions Parse(const QStringList &arguments);
    static bool IsRequested(int argc, char **argv);
    static QString Usage();
};
