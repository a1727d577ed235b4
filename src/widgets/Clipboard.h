#pragma once

#include <QString>

// Plain text on the system clipboard.
void SetClipboardText(const QString &text);
QString ClipboardText();
