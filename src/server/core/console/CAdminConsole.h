#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class CServerCore;
class ConsoleCommandLine;

// The administrator's console of the headless server: one command a line, run against the core
// the windows use. Every line gets an answer whose last line begins with "ok" or "error:" and
// says what happened; `who` puts one line per online user in front of its "ok".
class CAdminConsole : public QObject
{
    Q_OBJECT

public:
    // The input box of the main window takes at most this many characters.
    static constexpr int kMaxMessageLength = 2500;
    // The administrator's notice is limited like its edit on the system notice page.
    static constexpr int kMaxAdminNoticeBytes = 300;

    explicit CAdminConsole(CServerCore &core, QObject *parent = nullptr);

    QStringList Execute(const QString &line);

    static QString Usage();

signals:
    // `stop` was answered; emitted from the event loop after the answer has been returned.
    void stopRequested();

private:
    using Answer = QStringList;

    Answer Say(ConsoleCommandLine &args);
    Answer Message(ConsoleCommandLine &args);
    Answer Mute(ConsoleCommandLine &args, bool muted);
    Answer Kick(ConsoleCommandLine &args);
    Answer DeleteUser(ConsoleCommandLine &args);
    Answer DeleteNotice(ConsoleCommandLine &args);
    Answer SystemNotice(ConsoleCommandLine &args);
    Answer Registration(ConsoleCommandLine &args);
    Answer Filter(ConsoleCommandLine &args);
    Answer Who(ConsoleCommandLine &args);
    Answer Stop(ConsoleCommandLine &args);

    // Takes exactly one name and nothing after it; false with *error set otherwise.
    static bool TakeOnlyName(ConsoleCommandLine &args, const QString &usage, QString *name,
                             QString *error);
    static bool CheckMessageText(const QString &text, const QString &usage, QString *error);

    CServerCore &m_core;
};
