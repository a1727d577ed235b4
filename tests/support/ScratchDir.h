#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh working directory for one test: a temporary folder holding ini/ and data/ (as the
// programs expect beside them), made the current directory while the object lives. The previous
// directory is restored and the folder removed on destruction.
class ScratchDir
{
public:
    // withFolders false leaves out ini/ and data/ (to test their absence).
    explicit ScratchDir(bool withFolders = true);
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    bool isValid() const { return m_dir.isValid() && m_entered; }
    QString path() const { return m_dir.path(); }
    // Absolute path of a file or folder relative to the scratch directory.
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }
    // Whole text of a file relative to the scratch directory (empty when missing).
    QString readText(const QString &relative) const;
    void writeText(const QString &relative, const QString &text) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
    bool m_entered = false;
};
