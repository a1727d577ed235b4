#pragma once

#include <QString>

// Length in bytes in the GBK code page: ASCII 1, a Chinese character 2. A character GBK has no
// code for (an emoji, a lone surrogate) counts 2, as much as any other wide character.
int GbkByteLength(const QString &text);
// Removes white space at both ends (blank, tab, line breaks and the like, Unicode spaces such as
// the ideographic space included).
QString TrimWhiteSpace(const QString &text);
