/*
 * Looks up one user's notice text by name with a prepared statement, taking column 0 of the first
 * result row.
 */
#include "PageQueries.h"

#include "db/CDbSQLite.h"
#include "db/UserStatements.h"

namespace Dunmoor {

QString SelectNoticeDetail(CDbSQLite &db, const QString &userName)
{
    auto statement = db.Prepare(QString::fromLatin1(UserStatements::SelectNoticeDetailByName));
    statement->BindText(1, userName);
    statement->NextRow();
    return statement->ColumnText(0);
}

} // namespace Dunmoor
