#pragma once

#include <QString>

#include <functional>

// Where the database wrapper's error boxes go. The core has no windows: the windows install a
// handler that shows a message box, the headless server keeps the default, which prints
// "caption: text" to standard error. Called on the thread that ran the statement.
class DbErrorNotifier
{
public:
    using Handler = std::function<void(const QString &caption, const QString &text)>;

    // An empty handler restores the default.
    static void setHandler(Handler handler);
    static void notify(const QString &caption, const QString &text);

    // The caption of a box that names none of its own.
    static QString defaultErrorCaption();
};
