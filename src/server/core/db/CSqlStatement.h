#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement on an open connection. Made by CDbSQLite::Prepare; the owner binds the
// parameters, steps it and deletes it before the connection closes.
class CSqlStatement
{
public:
    // Prepares the text (UTF-16). A failed preparation leaves the handle empty and reports nothing
    // here: the first step reports misuse.
    CSqlStatement(sqlite3 *db, const QString &text);
    virtual ~CSqlStatement();

    CSqlStatement(const CSqlStatement &) = delete;
    CSqlStatement &operator=(const CSqlStatement &) = delete;

    // Positions count from 1. The text is copied.
    bool BindText(int position, const QString &text);
    bool BindInt(int position, int value);

    // One step; true only when the statement finished (it is then reset). A row, busy, misuse or
    // any error gives false; busy, misuse and errors go to DbErrorNotifier.
    bool Execute();
    // One step; true when a row is current. Done resets the statement and gives false.
    bool NextRow();

    // Column of the current row, from 0. "(null)" when there is no current row or the value is
    // NULL: callers use it to tell that nothing was found.
    QString ColumnText(int column);
    // 0 when there is no current row.
    int ColumnInt(int column);

    bool IsPrepared() const { return m_stmt != nullptr; }

    static QString NullText() { return QStringLiteral("(null)"); }

private:
    sqlite3_stmt *m_stmt = nullptr;
    QString m_strColumnText;
    bool m_bHasRow = false;
};
