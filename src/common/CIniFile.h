#pragma once

#include <QString>
#include <QStringList>

// One settings file of the classic ini form, UTF-8. Holds only its path: every call opens, reads
// or rewrites the file, so objects bound to the same path see each other's writes.
// Section and key names match without regard to case and to blanks around them; values are read
// without the blanks around them. Blank lines and ";" comments carry no key; a write changes only
// its own line and keeps the rest of the file (order, comments, other sections). Writes are
// atomic. Nothing reports an error; writes into a missing directory are lost (no directory is
// created). A line break inside a written name or value becomes a blank (it would split the line).
class CIniFile
{
public:
    static constexpr int kMaxValueLength = 259;

    CIniFile() = default;
    explicit CIniFile(const QString &path) : m_strPath(path) {}

    void SetPath(const QString &path) { m_strPath = path; }
    QString Path() const { return m_strPath; }

    // True when the section holds at least one line that ReadSection would return.
    bool SectionExists(const QString &section) const;
    QString ReadString(const QString &section, const QString &key) const;
    // Leading decimal digits with optional sign ("12abc" reads 12); 0 when there are none.
    int ReadInt(const QString &section, const QString &key) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInt(const QString &section, const QString &key, int value);
    // Every content line of the section in file order, each cut to 259 characters; a line without
    // "=" gives an empty key and the whole line as value. Returns the number of lines.
    int ReadSection(const QString &section, QStringList &keys, QStringList &values) const;
    void DeleteSection(const QString &section);

private:
    QString m_strPath;
};
