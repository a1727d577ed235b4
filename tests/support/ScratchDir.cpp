/*
 * Makes the scratch folder the current directory on construction, remembering the previous
 * directory so the destructor can restore it. The text helpers resolve each relative path against
 * the scratch folder, not against the current directory.
 */
#include "ScratchDir.h"

#include <QDir>
#include <QFile>

ScratchDir::ScratchDir(bool withFolders)
{
    if (!m_dir.isValid())
        return;
    QDir dir(m_dir.path());
    // When either folder cannot be made, m_entered stays false, so isValid reports false and the
    // destructor changes no directory.
    if (withFolders && (!dir.mkpath(QStringLiteral("ini")) || !dir.mkpath(QStringLiteral("data"))))
        return;
    m_previous = QDir::currentPath();
    m_entered = QDir::setCurrent(m_dir.path());
}

ScratchDir::~ScratchDir()
{
    if (m_entered)
        QDir::setCurrent(m_previous);
}

QString ScratchDir::readText(const QString &relative) const
{
    QFile file(filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void ScratchDir::writeText(const QString &relative, const QString &text) const
{
    QFile file(filePath(relative));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}
