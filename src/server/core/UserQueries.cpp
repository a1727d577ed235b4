/*
 * Runs one-parameter lookups by account name and returns a column of the first row.
 */
#include "UserQueries.h"

#include "db/CDbSQLite.h"
#include "db/UserStatements.h"

namespace {
QString FirstColumn(CDbSQLite &db, const char *statement, const QString &name)
{
    auto query = db.Prepare(QString::fromLatin1(statement));
    query->BindText(1, name);
    // The NextRow result is not checked, so when no row matches, the column read returns whatever
    // the wrapper gives for that case.
    query->NextRow();
    return query->ColumnText(0);
}
}

namespace UserQueries {

QString StoredPassword(CDbSQLite &db, const QString &name)
{
    return FirstColumn(db, UserStatements::SelectPasswordByName, name);
}

QString NoticeDetail(CDbSQLite &db, const QString &name)
{
    return FirstColumn(db, UserStatements::SelectNoticeDetailByName, name);
}

bool Exists(CDbSQLite &db, const QString &name)
{
    // Any value other than the wrapper's null text counts as an existing account.
    return FirstColumn(db, UserStatements::SelectUserByName, name) != CSqlStatement::NullText();
}

int Type(CDbSQLite &db, const QString &name)
{
    auto query = db.Prepare(QString::fromLatin1(UserStatements::SelectTypeByName));
    query->BindText(1, name);
    query->NextRow();
    return query->ColumnInt(0);
}

} // namespace UserQueries
