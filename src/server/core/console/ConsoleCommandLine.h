#pragma once

#include <QString>

// Reads the words of one console line from left to right. A name may be written in double
// quotes, so names with blanks can be given ("a b"); no account name holds a double quote.
class ConsoleCommandLine
{
public:
    explicit ConsoleCommandLine(const QString &line) : m_strLine(line) {}

    // The next blank-separated word, or the quoted text without its quotes. False when nothing
    // is left, or a quote is not closed (*error then says so).
    bool NextWord(QString *word, QString *error = nullptr);
    // Everything after the words taken so far, without the blanks in front.
    QString Rest() const;
    bool AtEnd() const { return Rest().trimmed().isEmpty(); }

    // The name as the console shows it: quoted when it holds a blank or is empty.
    static QString QuoteName(const QString &name);

private:
    void SkipBlanks();

    QString m_strLine;
    qsizetype m_nPos = 0;
};
