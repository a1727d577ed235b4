#pragma once

#include <QString>

// Keys of the administrator's section of ini/s_users.ini that the administration sheet reads and
// writes, and the file itself.
namespace SettingsKeys {

inline const QString UsersIniPath = QStringLiteral("ini/s_users.ini");
inline const QString IsCloseExit = QStringLiteral("IsCloseExit");
inline const QString IsCanRegister = QStringLiteral("IsCanRegister");
inline const QString IsAdminNotice = QStringLiteral("IsAdminNotice");
inline const QString NoticeUser = QStringLiteral("NoticeUser");

} // namespace SettingsKeys
