/*
 * Walks one line with a single cursor: NextWord advances it past a blank-separated or
 * double-quoted word, while Rest and QuoteName only read.
 */
#include "ConsoleCommandLine.h"

void ConsoleCommandLine::SkipBlanks()
{
    while (m_nPos < m_strLine.size() && m_strLine.at(m_nPos).isSpace())
        ++m_nPos;
}

bool ConsoleCommandLine::NextWord(QString *word, QString *error)
{
    SkipBlanks();
    if (m_nPos >= m_strLine.size())
        return false;
    // Example: in `kick "a b" x` the word is a b and the cursor stops after the closing quote, so
    // Rest gives x; a quote inside an unquoted word stays part of the word.
    if (m_strLine.at(m_nPos) == QLatin1Char('"')) {
        const qsizetype close = m_strLine.indexOf(QLatin1Char('"'), m_nPos + 1);
        // On an unclosed quote the cursor stays on the opening quote.
        if (close < 0) {
            if (error)
                *error = QStringLiteral("a quoted name is not closed");
            return false;
        }
        *word = m_strLine.mid(m_nPos + 1, close - m_nPos - 1);
        m_nPos = close + 1;
        return true;
    }
    const qsizetype start = m_nPos;
    while (m_nPos < m_strLine.size() && !m_strLine.at(m_nPos).isSpace())
        ++m_nPos;
    *word = m_strLine.mid(start, m_nPos - start);
    return true;
}

QString ConsoleCommandLine::Rest() const
{
    qsizetype pos = m_nPos;
    while (pos < m_strLine.size() && m_strLine.at(pos).isSpace())
        ++pos;
    return m_strLine.mid(pos);
}

QString ConsoleCommandLine::QuoteName(const QString &name)
{
    for (const QChar c : name) {
        if (c.isSpace())
            return QLatin1Char('"') + name + QLatin1Char('"');
    }
    return name.isEmpty() ? QStringLiteral("\"\"") : name;
}
