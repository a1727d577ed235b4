/*
 * Turns one command line typed at the administrator's console into calls on the server core and
 * returns the answer as lines. Most commands answer with a single "ok ..." or "error: ..." line;
 * who answers with one line per user and then a count. Execute lower-cases the first word and
 * hands the rest of the line to one handler, which reads it through ConsoleCommandLine. Handlers
 * that change accounts read the database on a connection of their own before and after the core's
 * change. That lets them tell a missing account, an unusable database and a change that did not
 * take apart. Setting changes go through the same pending-then-apply path the settings sheet uses.
 */
#include "CAdminConsole.h"

#include "CServerCore.h"
#include "ConsoleCommandLine.h"
#include "TextHelpers.h"
#include "UserQueries.h"
#include "db/CDbSQLite.h"
#include "db/UserStatements.h"

#include <QMetaObject>

namespace {

// Answers are lists so that who can return several lines; every other handler returns one.
QStringList ok(const QString &text)
{
    return {QStringLiteral("ok ") + text};
}

QStringList error(const QString &reason)
{
    return {QStringLiteral("error: ") + reason};
}

QString usageError(const QString &usage)
{
    return QStringLiteral("usage: ") + usage;
}

QString notOnline(const QString &name)
{
    return ConsoleCommandLine::QuoteName(name) + QStringLiteral(" is not online");
}

QString noAccount(const QString &name)
{
    return QStringLiteral("there is no account ") + ConsoleCommandLine::QuoteName(name);
}

QString databaseUnusable()
{
    return QStringLiteral("the user database cannot be opened");
}

// What the database says about an account, read on a connection of its own.
struct AccountState
{
    // When opened is false, the database could not be opened and the other two fields keep their
    // defaults.
    bool opened = false;
    bool exists = false;
    QString noticeTitle;
};

AccountState readAccount(const QString &name)
{
    AccountState state;
    CDbSQLite db;
    if (!db.Open())
        return state;
    state.opened = true;
    auto notice = db.Prepare(QString::fromLatin1(UserStatements::SelectNoticeOfUser));
    notice->BindText(1, name);
    // exists means the query returned a row. Column 1 is then taken as the notice title, and
    // DeleteNotice treats an empty title as no notice.
    state.exists = notice->NextRow();
    if (state.exists)
        state.noticeTitle = notice->ColumnText(1);
    return state;
}

} // namespace

CAdminConsole::CAdminConsole(CServerCore &core, QObject *parent) : QObject(parent), m_core(core)
{
}

QString CAdminConsole::Usage()
{
    return QStringLiteral(
        "say TEXT | msg NAME TEXT | mute NAME | unmute NAME | kick NAME | delete-user NAME | "
        "delete-notice NAME | system-notice admin TEXT | system-notice user NAME | "
        "registration on|off | filter public LIST | filter private LIST | who | stop");
}

QStringList CAdminConsole::Execute(const QString &line)
{
    ConsoleCommandLine args(line);
    QString command;
    // A blank line yields no word and gets the list of commands.
    if (!args.NextWord(&command))
        return error(QStringLiteral("empty line; commands: ") + Usage());
    // Only the command word ignores case here: "Kick bob" runs Kick, and the name keeps its case.
    command = command.toLower();

    if (command == QLatin1String("say"))
        return Say(args);
    if (command == QLatin1String("msg"))
        return Message(args);
    if (command == QLatin1String("mute"))
        return Mute(args, true);
    if (command == QLatin1String("unmute"))
        return Mute(args, false);
    if (command == QLatin1String("kick"))
        return Kick(args);
    if (command == QLatin1String("delete-user"))
        return DeleteUser(args);
    if (command == QLatin1String("delete-notice"))
        return DeleteNotice(args);
    if (command == QLatin1String("system-notice"))
        return SystemNotice(args);
    if (command == QLatin1String("registration"))
        return Registration(args);
    if (command == QLatin1String("filter"))
        return Filter(args);
    if (command == QLatin1String("who"))
        return Who(args);
    if (command == QLatin1String("stop"))
        return Stop(args);
    // An unknown word such as "kik" is echoed after lower-casing, together with the full list of
    // commands.
    return error(QStringLiteral("unknown command \"%1\"; commands: ").arg(command) + Usage());
}

// Takes exactly one word and requires the line to end after it. A quoting error from NextWord is
// reported in place of the usage text. For example, "kick bob smith" fails because "smith" is left
// over, while kick "bob smith" passes.
bool CAdminConsole::TakeOnlyName(ConsoleCommandLine &args, const QString &usage, QString *name,
                                 QString *errorText)
{
    QString quoteError;
    if (!args.NextWord(name, &quoteError)) {
        *errorText = quoteError.isEmpty() ? usageError(usage) : quoteError;
        return false;
    }
    if (!args.AtEnd()) {
        *errorText = QStringLiteral("unexpected text after the name (put a name with blanks in "
                                    "double quotes); ")
            + usageError(usage);
        return false;
    }
    return true;
}

// An empty text fails with the usage. A text longer than kMaxMessageLength fails too, where size
// counts UTF-16 code units, not bytes.
bool CAdminConsole::CheckMessageText(const QString &text, const QString &usage, QString *errorText)
{
    if (text.isEmpty()) {
        *errorText = QStringLiteral("nothing to send; ") + usageError(usage);
        return false;
    }
    if (text.size() > kMaxMessageLength) {
        *errorText = QStringLiteral("the text is longer than %1 characters").arg(kMaxMessageLength);
        return false;
    }
    return true;
}

CAdminConsole::Answer CAdminConsole::Say(ConsoleCommandLine &args)
{
    // The whole rest of the line is the message, so it needs no quotes.
    const QString text = args.Rest();
    QString reason;
    if (!CheckMessageText(text, QStringLiteral("say TEXT"), &reason))
        return error(reason);
    // Sent in the administrator's stored chat font. A false return is reported as the server not
    // running.
    if (!m_core.SpeakToAll(text, m_core.Settings().AdminFont()))
        return error(QStringLiteral("the server is not running"));
    return ok(QStringLiteral("said to everybody"));
}

CAdminConsole::Answer CAdminConsole::Message(ConsoleCommandLine &args)
{
    const QString usage = QStringLiteral("msg NAME TEXT");
    QString name;
    QString reason;
    // The name is the first word, quoted if it has blanks; everything after it is the text.
    if (!args.NextWord(&name, &reason))
        return error(reason.isEmpty() ? usageError(usage) : reason);
    const QString text = args.Rest();
    if (!CheckMessageText(text, usage, &reason))
        return error(reason);
    // Checked here so that an offline name gets its own error, not the one about the server not
    // running.
    if (!m_core.IsOnline(name))
        return error(notOnline(name));
    if (!m_core.SpeakTo(name, text, m_core.Settings().AdminFont()))
        return error(QStringLiteral("the server is not running"));
    return ok(QStringLiteral("sent to ") + ConsoleCommandLine::QuoteName(name));
}

CAdminConsole::Answer CAdminConsole::Mute(ConsoleCommandLine &args, bool muted)
{
    QString name;
    QString reason;
    if (!TakeOnlyName(args, muted ? QStringLiteral("mute NAME") : QStringLiteral("unmute NAME"),
                      &name, &reason))
        return error(reason);
    // FindUser gives the index in the connection table, which is used to read the current flag.
    const int index = m_core.FindUser(name);
    if (index < 0)
        return error(notOnline(name));
    const QString state = muted ? QStringLiteral("muted") : QStringLiteral("speaking");
    // Asking for the state already held answers ok without touching the database.
    if (m_core.Connection(index).muted == muted)
        return ok(ConsoleCommandLine::QuoteName(name) + QStringLiteral(" was already ") + state);
    // The user was just found online, so a false return here is reported as a failed save.
    if (!m_core.SetUserMuted(name, muted))
        return error(QStringLiteral("the change for %1 could not be saved in the user database")
                         .arg(ConsoleCommandLine::QuoteName(name)));
    return ok(ConsoleCommandLine::QuoteName(name) + QStringLiteral(" is ") + state);
}

CAdminConsole::Answer CAdminConsole::Kick(ConsoleCommandLine &args)
{
    QString name;
    QString reason;
    if (!TakeOnlyName(args, QStringLiteral("kick NAME"), &name, &reason))
        return error(reason);
    // KickUser's false is read as the user not being online.
    if (!m_core.KickUser(name))
        return error(notOnline(name));
    return ok(ConsoleCommandLine::QuoteName(name) + QStringLiteral(" kicked"));
}

CAdminConsole::Answer CAdminConsole::DeleteUser(ConsoleCommandLine &args)
{
    QString name;
    QString reason;
    if (!TakeOnlyName(args, QStringLiteral("delete-user NAME"), &name, &reason))
        return error(reason);
    // Refused before any database access.
    if (name == m_core.AdminName())
        return error(QStringLiteral("the administrator's account cannot be deleted"));
    // Reading first separates an unusable database and a missing account from the deletion itself.
    const AccountState before = readAccount(name);
    if (!before.opened)
        return error(databaseUnusable());
    if (!before.exists)
        return error(noAccount(name));
    if (!m_core.DeleteUsers({name}))
        return error(databaseUnusable());
    // The account is read again after deleting: the delete call's success alone is not taken as
    // proof that the row is gone.
    if (readAccount(name).exists)
        return error(QStringLiteral("the account %1 could not be deleted")
                         .arg(ConsoleCommandLine::QuoteName(name)));
    return ok(QStringLiteral("account ") + ConsoleCommandLine::QuoteName(name)
              + QStringLiteral(" deleted"));
}

CAdminConsole::Answer CAdminConsole::DeleteNotice(ConsoleCommandLine &args)
{
    QString name;
    QString reason;
    if (!TakeOnlyName(args, QStringLiteral("delete-notice NAME"), &name, &reason))
        return error(reason);
    if (name == m_core.AdminName())
        return error(QStringLiteral("the administrator's notice is not in the notice list; "
                                    "use system-notice admin TEXT"));
    const AccountState before = readAccount(name);
    if (!before.opened)
        return error(databaseUnusable());
    if (!before.exists)
        return error(noAccount(name));
    // An account with an empty notice title counts as having no notice.
    if (before.noticeTitle.isEmpty())
        return error(ConsoleCommandLine::QuoteName(name) + QStringLiteral(" has no notice"));
    if (!m_core.DeleteNotices({name}))
        return error(databaseUnusable());
    // As in DeleteUser, the notice is read back to confirm the deletion took effect.
    if (!readAccount(name).noticeTitle.isEmpty())
        return error(QStringLiteral("the notice of %1 could not be deleted")
                         .arg(ConsoleCommandLine::QuoteName(name)));
    return ok(QStringLiteral("notice of ") + ConsoleCommandLine::QuoteName(name)
              + QStringLiteral(" deleted"));
}

CAdminConsole::Answer CAdminConsole::SystemNotice(ConsoleCommandLine &args)
{
    const QString usage = QStringLiteral("system-notice admin TEXT | system-notice user NAME");
    QString which;
    if (!args.NextWord(&which))
        return error(usageError(usage));

    if (which == QLatin1String("admin")) {
        const QString text = args.Rest();
        // The limit counts GBK bytes. An empty text is 0 bytes, so it passes and is stored.
        if (GbkByteLength(text) > kMaxAdminNoticeBytes)
            return error(QStringLiteral("the administrator's notice is longer than %1 bytes")
                             .arg(kMaxAdminNoticeBytes));
        // The text is saved before the ini choice is written, so a failed save leaves the choice
        // in the file unchanged.
        if (m_core.SaveAdminNotice(text) != SaveNoticeResult::Saved)
            return error(QStringLiteral("the administrator's notice could not be saved in the "
                                        "user database"));
        m_core.Settings().WriteNoticeChoice(true, m_core.AdminName());
        // Makes the core take the choice just written, as the settings sheet's OK does.
        m_core.ApplySheetResults();
        return ok(QStringLiteral("the system notice is the administrator's notice"));
    }

    if (which == QLatin1String("user")) {
        QString name;
        QString reason;
        if (!TakeOnlyName(args, QStringLiteral("system-notice user NAME"), &name, &reason))
            return error(reason);
        if (name == m_core.AdminName())
            return error(QStringLiteral("for the administrator's notice use system-notice admin TEXT"));
        // Only the account's existence is checked, so a user without a notice can still be chosen.
        const AccountState account = readAccount(name);
        if (!account.opened)
            return error(databaseUnusable());
        if (!account.exists)
            return error(noAccount(name));
        m_core.Settings().WriteNoticeChoice(false, name);
        m_core.ApplySheetResults();
        return ok(QStringLiteral("the system notice is the notice of ")
                  + ConsoleCommandLine::QuoteName(name));
    }
    return error(usageError(usage));
}

CAdminConsole::Answer CAdminConsole::Registration(ConsoleCommandLine &args)
{
    QString choice;
    QString reason;
    if (!TakeOnlyName(args, QStringLiteral("registration on|off"), &choice, &reason))
        return error(reason);
    // Lower-cased, so "ON" works; the answer echoes the lowered word.
    choice = choice.toLower();
    if (choice != QLatin1String("on") && choice != QLatin1String("off"))
        return error(usageError(QStringLiteral("registration on|off")));
    m_core.SetRegistrationAllowed(choice == QLatin1String("on"));
    return ok(QStringLiteral("registration ") + choice);
}

CAdminConsole::Answer CAdminConsole::Filter(ConsoleCommandLine &args)
{
    const QString usage = QStringLiteral("filter public LIST | filter private LIST (words each "
                                         "followed by \";\")");
    QString which;
    if (!args.NextWord(&which))
        return error(usageError(usage));
    // The rest is trimmed, and an empty rest becomes an empty pending list for that filter.
    const QString list = args.Rest().trimmed();
    CServerSettings &settings = m_core.Settings();
    if (which == QLatin1String("public"))
        settings.SetPendingPublicFilter(list);
    else if (which == QLatin1String("private"))
        settings.SetPendingPrivateFilter(list);
    else
        return error(usageError(usage));
    // What the settings sheet's OK does with an edited filter page.
    m_core.ApplySheetResults();
    // The answer reads back the list in use after applying, rather than echoing what was typed.
    const QString inUse = which == QLatin1String("public") ? settings.PublicFilter()
                                                           : settings.PrivateFilter();
    return ok(which + QStringLiteral(" filter: ") + inUse);
}

CAdminConsole::Answer CAdminConsole::Who(ConsoleCommandLine &args)
{
    if (!args.AtEnd())
        return error(usageError(QStringLiteral("who")));
    Answer answer;
    // One line per online user, each with name, IP and mute state, followed by the count.
    const QList<UserInfo> users = m_core.OnlineUsers();
    for (const UserInfo &user : users)
        answer << ConsoleCommandLine::QuoteName(user.name) + QLatin1Char(' ') + user.ip
                + (user.muted ? QStringLiteral(" muted") : QStringLiteral(" speaking"));
    answer << QStringLiteral("ok %1 online").arg(users.size());
    return answer;
}

CAdminConsole::Answer CAdminConsole::Stop(ConsoleCommandLine &args)
{
    if (!args.AtEnd())
        return error(usageError(QStringLiteral("stop")));
    // Queued, so stopRequested is emitted only after Execute returns and the "ok stopping" line
    // can be delivered first.
    QMetaObject::invokeMethod(this, &CAdminConsole::stopRequested, Qt::QueuedConnection);
    return ok(QStringLiteral("stopping"));
}
