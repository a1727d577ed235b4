#include "CDbSQLite.h"

#include "UserStatements.h"

#include <sqlite3.h>

CDbSQLite::~CDbSQLite()
{
    Close();
}

bool CDbSQLite::Open(const QString &path)
{
    Close();
    m_strPath = path;
    // The UTF-16 entry point makes a new file UTF-16; it creates the file but not its folder.
    sqlite3 *db = nullptr;
    if (sqlite3_open16(path.utf16(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    return true;
}

void CDbSQLite::Close()
{
    if (m_db) {
        // Statements belong to their callers and are deleted before this; _v2 keeps the
        // connection usable-until-finalised should one slip through.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

std::unique_ptr<CSqlStatement> CDbSQLite::Prepare(const QString &text)
{
    return std::make_unique<CSqlStatement>(m_db, text);
}

bool CDbSQLite::RunStatement(const QString &text, const QVariantList &values)
{
    std::unique_ptr<CSqlStatement> statement = Prepare(text);
    int position = 1;
    for (const QVariant &value : values) {
        const int type = value.typeId();
        if (type == QMetaType::Int || type == QMetaType::Bool || type == QMetaType::LongLong)
            statement->BindInt(position, value.toInt());
        else
            statement->BindText(position, value.toString());
        ++position;
    }
    return statement->Execute();
}

bool CDbSQLite::BeginTransaction()
{
    m_strTransaction = QString::fromLatin1(UserStatements::BeginExclusive);
    return RunStatement(m_strTransaction);
}

bool CDbSQLite::CommitTransaction()
{
    m_strTransaction = QString::fromLatin1(UserStatements::Commit);
    return RunStatement(m_strTransaction);
}
