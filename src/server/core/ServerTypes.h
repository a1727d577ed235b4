#pragma once

#include <QString>
#include <QtGlobal>

// Small shared vocabulary of the server core and the windows, headless console and tests that
// listen to it.

// Transcript colours, 0x00BBGGRR like everywhere else.
inline constexpr quint32 kColorSystemRed = 0x0000FF;   // system lines, the administrator's headers
inline constexpr quint32 kColorChatBlue = 0xFE6E00;    // headers of messages between users

// The icon of a message box the core asks for. Kept apart from the widgets' own enum so the
// core needs no widget header.
enum class ServerMessageIcon { Information, Warning, Error };

// Which word list FilterText uses: public chat (code 17, the administrator's message to
// everybody) or private chat (code 18, the administrator's message to one user).
enum class FilterList { Public, Private };

// Outcome of StartServer. Every failure leaves the server stopped with no socket open.
enum class StartResult {
    Started,
    AlreadyRunning,
    BadPort,        // outside 1024..65535
    SocketFailed,   // no socket could be made
    BindFailed,     // address not on this machine, or port in use
    ListenFailed,
};

// Outcome of the administrator's password change.
enum class AdminPasswordResult { Changed, OldPasswordWrong, DatabaseError };

// Outcome of storing the administrator's own notice text (the system notice page's OK).
enum class SaveNoticeResult { Saved, DatabaseOpenFailed, CommitFailed };

// The name shown for "everybody" as chat target.
inline const QString kEverybodyTarget = QStringLiteral("所有人");
