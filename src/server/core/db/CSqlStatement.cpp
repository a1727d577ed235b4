/*
 * Wraps one sqlite3_stmt. The constructor prepares UTF-16 text, the Bind methods fill parameters,
 * Execute or NextRow step, and the Column methods read the current row only while m_bHasRow says a
 * row is current. Step failures are named by their primary code and passed to DbErrorNotifier.
 */
#include "CSqlStatement.h"

#include "DbErrorNotifier.h"

#include <sqlite3.h>

namespace {

// Primary result code; extended codes carry the primary one in the low byte.
int primaryCode(int rc)
{
    // For example, SQLITE_BUSY_SNAPSHOT reduces to SQLITE_BUSY.
    return rc & 0xff;
}

QString stepFailureName(int rc)
{
    switch (primaryCode(rc)) {
    case SQLITE_BUSY:
        return QStringLiteral("SQLITE_BUSY");
    case SQLITE_MISUSE:
        return QStringLiteral("SQLITE_MISUSE");
    default:
        return QStringLiteral("SQLITE_ERROR");
    }
}

} // namespace

CSqlStatement::CSqlStatement(sqlite3 *db, const QString &text)
{
    if (!db)
        return;
    // -1: the whole text up to its terminating zero.
    if (sqlite3_prepare16_v2(db, text.utf16(), -1, &m_stmt, nullptr) != SQLITE_OK) {
        // On failure SQLite leaves the handle null, and finalising null does nothing; the handle
        // is cleared either way.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

CSqlStatement::~CSqlStatement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

bool CSqlStatement::BindText(int position, const QString &text)
{
    if (!m_stmt)
        return false;
    // The length is in bytes, not characters; SQLITE_TRANSIENT makes SQLite copy the text before
    // the call returns.
    return sqlite3_bind_text16(m_stmt, position, text.utf16(), int(text.size() * sizeof(char16_t)),
                               SQLITE_TRANSIENT) == SQLITE_OK;
}

bool CSqlStatement::BindInt(int position, int value)
{
    if (!m_stmt)
        return false;
    return sqlite3_bind_int(m_stmt, position, value) == SQLITE_OK;
}

bool CSqlStatement::Execute()
{
    const int rc = m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE;
    m_bHasRow = rc == SQLITE_ROW;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(m_stmt);
        return true;
    }
    // A row is not reported and leaves the statement unreset, so its columns stay readable.
    if (rc != SQLITE_ROW)
        DbErrorNotifier::notify(QStringLiteral("CSqlStatement::Execute"), stepFailureName(rc));
    return false;
}

bool CSqlStatement::NextRow()
{
    const int rc = m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE;
    m_bHasRow = rc == SQLITE_ROW;
    if (m_bHasRow)
        return true;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(m_stmt);
        return false;
    }
    DbErrorNotifier::notify(DbErrorNotifier::defaultErrorCaption(),
                            QStringLiteral("CSqlStatement::NextRow ") + stepFailureName(rc));
    return false;
}

QString CSqlStatement::ColumnText(int column)
{
    const void *text = nullptr;
    if (m_bHasRow && column >= 0 && column < sqlite3_column_count(m_stmt))
        text = sqlite3_column_text16(m_stmt, column);
    if (!text) {
        m_strColumnText = NullText();
    } else {
        // This is read after column_text16, as SQLite requires, so the byte count matches the
        // UTF-16 text; it is then halved into characters.
        const int bytes = sqlite3_column_bytes16(m_stmt, column);
        m_strColumnText = QString::fromUtf16(static_cast<const char16_t *>(text),
                                             bytes / int(sizeof(char16_t)));
    }
    return m_strColumnText;
}

int CSqlStatement::ColumnInt(int column)
{
    // An out-of-range column also gives 0, so 0 cannot tell a missing row from a stored 0.
    if (!m_bHasRow || column < 0 || column >= sqlite3_column_count(m_stmt))
        return 0;
    return sqlite3_column_int(m_stmt, column);
}
