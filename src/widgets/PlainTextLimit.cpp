/*
 * Caps a QPlainTextEdit's length by watching textChanged and cutting the excess characters just
 * before the caret.
 */
#include "PlainTextLimit.h"

#include <QPlainTextEdit>
#include <QTextCursor>

void LimitPlainTextLength(QPlainTextEdit *edit, int maxLength)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxLength] {
        const QString text = edit->toPlainText();
        if (text.size() <= maxLength)
            return;
        // Drop the overflow just before the caret, where it was typed or pasted.
        QTextCursor cursor = edit->textCursor();
        const int overflow = text.size() - maxLength;
        // For example, with a limit of 10 and 12 characters, a caret at 12 gives overflow 2 and
        // removes positions 10 and 11. With the caret at 1, end is clamped to 2, so the range
        // starts at 0. The removal fires textChanged again, and that call returns early.
        const int end = qMax(cursor.position(), overflow);
        cursor.setPosition(end - overflow);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
    });
}
