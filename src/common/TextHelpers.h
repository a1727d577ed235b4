#pragma once

#include <QString>

// Length in bytes in the GBK code page: ASCII 1, a Chinese character 2.
int GbkByteLength(const QString &text);
// Removes white space at both ends (blank, tab, line breaks and the like).
QString TrimWhiteSpace(const QString &text);
