#pragma once

class QPlainTextEdit;

// Keeps a multi-line edit at most maxLength characters long, as a single-line edit's maximum
// length does: whatever is typed or pasted beyond it is dropped.
void LimitPlainTextLength(QPlainTextEdit *edit, int maxLength);
