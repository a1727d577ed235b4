#pragma once

#include "CSqlStatement.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

struct sqlite3;

// The user database file, relative to the working directory. The data folder must exist; it is
// never created.
inline constexpr char UsersDbPath[] = "data/allUsers.db";

// One connection to the user database. Owned by the code that uses it (a local for one operation,
// or a member of a page); closed by the destructor. No busy timeout: a lock held elsewhere is
// reported at once.
class CDbSQLite
{
public:
    CDbSQLite() = default;
    virtual ~CDbSQLite();

    CDbSQLite(const CDbSQLite &) = delete;
    CDbSQLite &operator=(const CDbSQLite &) = delete;

    // Opens (and creates when missing, with UTF-16 text) the file; closes an earlier connection
    // first. False when the file cannot be opened, e.g. because its folder is missing.
    bool Open(const QString &path = QString::fromLatin1(UsersDbPath));
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    QString Path() const { return m_strPath; }

    // A statement on this connection; the caller binds, steps and deletes it.
    std::unique_ptr<CSqlStatement> Prepare(const QString &text);

    // Prepares the text, binds the values in order (integers with BindInt, everything else as
    // text), executes it once and returns the result of Execute.
    bool RunStatement(const QString &text, const QVariantList &values = {});

    // "begin EXCLUSIVE"; the result is informative only.
    bool BeginTransaction();
    // "commit"; true means the changes are saved.
    bool CommitTransaction();

private:
    sqlite3 *m_db = nullptr;
    QString m_strPath;
    QString m_strTransaction;
};
