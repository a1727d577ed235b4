#pragma once

#include <QString>

class CDbSQLite;

// The single-row reads the request handlers share, on an open connection. Each gives the
// wrapper's "(null)" when the account does not exist.
namespace UserQueries {

QString StoredPassword(CDbSQLite &db, const QString &name);
QString NoticeDetail(CDbSQLite &db, const QString &name);
bool Exists(CDbSQLite &db, const QString &name);
// 0 when there is no such account.
int Type(CDbSQLite &db, const QString &name);

} // namespace UserQueries
