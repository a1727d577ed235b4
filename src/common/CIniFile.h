#pragma once

#include <QString>
#include <QStringList>

// One settings file of the classic ini form, UTF-8. Holds only its path: every call opens, reads
// or rewrites the file, so objects bound to the same path see each other's writes.
// Section and key names match without regard to case. Nothing reports an error; writes into a
// missing directory are lost (no directory is created).
class CIniFile
{
public:
    static constexpr int kMaxValueLength = 259;

    CIniFile() = default;
    explicit CIniFile(const QString &path) : m_strPath(path) {}

    void SetPath(const QString &path) { m_strPath = path; }
    QString Path() const { return m_strPath; }

    bool SectionExists(const QString &section) const;
    QString ReadString(const QString &section, const QString &key) const;
    int ReadInt(const QString &section, const QString &key) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInt(const QString &section, const QString &key, int value);
    int ReadSection(const QString &section, QStringList &keys, QStringList &values) const;
    void DeleteSection(const QString &section);

private:
    QString m_strPath;
};
