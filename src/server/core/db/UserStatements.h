#pragma once

// The statements on the user table, by name. Every outside value (names, passwords, notice texts,
// addresses, dates) is a bound parameter; no statement is ever assembled from such values.
// "The row of the name" is the row whose username equals the bound name exactly (case-sensitive).
namespace UserStatements {

// Run once, at the administrator's first login.
inline constexpr char CreateUsersTable[] =
    "CREATE TABLE UsersInfo(username TEXT PRIMARY KEY NOT NULL, password TEXT NOT NULL,"
    "type INTEGER DEFAULT 1,noticedate TEXT DEFAULT '',noticetitle TEXT DEFAULT '',"
    "noticedetail TEXT DEFAULT '',loginip TEXT DEFAULT '',logindate TEXT DEFAULT '')";

// ?1 name, ?2 hashed password; type 0.
inline constexpr char InsertAdministrator[] =
    "INSERT INTO UsersInfo(username,password,type) VALUES(?1,?2,0)";
// ?1 name -> password (0), type (1).
inline constexpr char SelectPasswordAndType[] =
    "SELECT password,type FROM UsersInfo WHERE username=?1";
// ?1 name -> password (0).
inline constexpr char SelectPasswordByName[] =
    "SELECT password FROM UsersInfo WHERE username=?1";
// ?1 address, ?2 date, ?3 name.
inline constexpr char RecordLogin[] =
    "UPDATE UsersInfo SET loginip=?1,logindate=?2 WHERE username=?3";
// ?1 name -> type (0).
inline constexpr char SelectTypeByName[] =
    "SELECT type FROM UsersInfo WHERE username=?1";
// ?1 name -> every column; column 0 is the name.
inline constexpr char SelectUserByName[] =
    "SELECT username,password,type,noticedate,noticetitle,noticedetail,loginip,logindate "
    "FROM UsersInfo WHERE username=?1";
// ?1 name, ?2 hashed password; type 1 and empty notice and login columns by default.
inline constexpr char InsertUser[] =
    "INSERT INTO UsersInfo(username,password) VALUES(?1,?2)";
// ?1 hashed password, ?2 name.
inline constexpr char UpdatePasswordByName[] =
    "UPDATE UsersInfo SET password=?1 WHERE username=?2";
// ?1 date, ?2 title, ?3 text, ?4 name.
inline constexpr char UpdateNoticeByName[] =
    "UPDATE UsersInfo SET noticedate=?1,noticetitle=?2,noticedetail=?3 WHERE username=?4";
// ?1 name -> noticedetail (0).
inline constexpr char SelectNoticeDetailByName[] =
    "SELECT noticedetail FROM UsersInfo WHERE username=?1";
// ?1 administrator's name -> noticedate, username, noticetitle of every other row with a title.
inline constexpr char SelectNoticeListForClients[] =
    "SELECT noticedate,username,noticetitle FROM UsersInfo WHERE username<>?1 AND noticetitle<>''";
// ?1 type (BindInt: 1 or 2), ?2 name.
inline constexpr char UpdateTypeByName[] =
    "UPDATE UsersInfo SET type=?1 WHERE username=?2";
// ?1 text, ?2 name.
inline constexpr char UpdateNoticeDetailByName[] =
    "UPDATE UsersInfo SET noticedetail=?1 WHERE username=?2";
// ?1 name; noticedate stays.
inline constexpr char ClearNoticeByName[] =
    "UPDATE UsersInfo SET noticetitle='',noticedetail='' WHERE username=?1";
// ?1 name -> noticedate (0), noticetitle (1), noticedetail (2).
inline constexpr char SelectNoticeOfUser[] =
    "SELECT noticedate,noticetitle,noticedetail FROM UsersInfo WHERE username=?1";
// ?1 administrator's name -> noticedate, username, noticetitle of every other row.
inline constexpr char SelectNoticeListForAdmin[] =
    "SELECT noticedate,username,noticetitle FROM UsersInfo WHERE username<>?1";
// ?1 administrator's name -> username, loginip, logindate of every other row.
inline constexpr char SelectUserListForAdmin[] =
    "SELECT username,loginip,logindate FROM UsersInfo WHERE username<>?1";
// ?1 name.
inline constexpr char DeleteUserByName[] =
    "DELETE FROM UsersInfo WHERE username=?1";

inline constexpr char BeginExclusive[] = "begin EXCLUSIVE";
inline constexpr char Commit[] = "commit";

} // namespace UserStatements
