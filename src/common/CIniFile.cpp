#include "CIniFile.h"

#include <QFile>
#include <QSaveFile>

#include <climits>

namespace {

// ReadSection's limit for a whole section, counted the classic way: every line with its
// terminator, plus the final one.
constexpr int kMaxSectionLength = 65535;

// The file as lines, kept exactly so a write changes nothing but the line it is about.
struct IniText {
    QStringList lines;
    QString lineEnd = QStringLiteral("\n");
    bool byteOrderMark = false;
};

IniText load(const QString &path)
{
    IniText ini;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return ini;
    QByteArray raw = file.readAll();
    if (raw.startsWith("\xEF\xBB\xBF")) {
        ini.byteOrderMark = true;
        raw.remove(0, 3);
    }
    const QString text = QString::fromUtf8(raw);
    if (text.contains(QLatin1String("\r\n")))
        ini.lineEnd = QStringLiteral("\r\n");
    ini.lines = text.split(QLatin1Char('\n'));
    if (!ini.lines.isEmpty() && ini.lines.last().isEmpty())
        ini.lines.removeLast(); // the break after the last line
    for (QString &line : ini.lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return ini;
}

// Atomic: a crash mid-write leaves the old file. A missing directory makes the open fail, and
// such a write is lost without a word, as the settings rules want.
void save(const QString &path, const IniText &ini)
{
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray out;
    if (ini.byteOrderMark)
        out += "\xEF\xBB\xBF";
    for (const QString &line : ini.lines) {
        out += line.toUtf8();
        out += ini.lineEnd.toUtf8();
    }
    if (file.write(out) != out.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a.trimmed(), b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A header line "[name]"; gives the name between the brackets.
bool isHeader(const QString &line, QString *name = nullptr)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return false;
    if (name) {
        const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
        *name = (close > 0 ? trimmed.mid(1, close - 1) : trimmed.mid(1)).trimmed();
    }
    return true;
}

// Blank lines and ";" comments carry no key.
bool isContent(const QString &line)
{
    const QString trimmed = line.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char(';'));
}

// The index of the first header of the section, or -1.
qsizetype findSection(const QStringList &lines, const QString &section)
{
    QString name;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isHeader(lines.at(i), &name) && sameName(name, section))
            return i;
    }
    return -1;
}

// One past the section's last line: the next header or the end of the file.
qsizetype sectionEnd(const QStringList &lines, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < lines.size() && !isHeader(lines.at(i)))
        ++i;
    return i;
}

// The index of the key's line inside the section, or -1.
qsizetype findKey(const QStringList &lines, qsizetype header, const QString &key)
{
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const QString &line = lines.at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && isContent(line) && sameName(line.left(eq), key))
            return i;
    }
    return -1;
}

// A line break inside a name or value would split its line and could forge other keys or
// sections; the format has no escape for it, so it becomes a blank.
QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Classic reading of a number: optional blanks and sign, then the leading digits; the rest is
// ignored ("12abc" reads 12), no digits read 0, and values beyond int are held at its limits.
int leadingInt(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > qint64(INT_MAX) + 1)
            value = qint64(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return int(qBound(qint64(INT_MIN), value, qint64(INT_MAX)));
}

} // namespace

bool CIniFile::SectionExists(const QString &section) const
{
    QStringList keys, values;
    return ReadSection(section, keys, values) > 0;
}

QString CIniFile::ReadString(const QString &section, const QString &key) const
{
    const IniText ini = load(m_strPath);
    const qsizetype header = findSection(ini.lines, section);
    if (header < 0)
        return QString();
    const qsizetype at = findKey(ini.lines, header, key);
    if (at < 0)
        return QString();
    const QString &line = ini.lines.at(at);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed().left(kMaxValueLength);
}

int CIniFile::ReadInt(const QString &section, const QString &key) const
{
    return leadingInt(ReadString(section, key));
}

void CIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (m_strPath.isEmpty())
        return;
    IniText ini = load(m_strPath);
    const QString cleanKey = oneLine(key);
    const QString cleanValue = oneLine(value);
    const qsizetype header = findSection(ini.lines, section);
    if (header < 0) {
        ini.lines.append(QLatin1Char('[') + oneLine(section) + QLatin1Char(']'));
        ini.lines.append(cleanKey + QLatin1Char('=') + cleanValue);
    } else if (const qsizetype at = findKey(ini.lines, header, key); at >= 0) {
        const QString &line = ini.lines.at(at);
        ini.lines[at] = line.left(line.indexOf(QLatin1Char('='))) + QLatin1Char('=') + cleanValue;
    } else {
        // After the section's last content line, so blank lines before the next header stay.
        qsizetype insertAt = header + 1;
        const qsizetype end = sectionEnd(ini.lines, header);
        for (qsizetype i = header + 1; i < end; ++i) {
            if (isContent(ini.lines.at(i)))
                insertAt = i + 1;
        }
        ini.lines.insert(insertAt, cleanKey + QLatin1Char('=') + cleanValue);
    }
    save(m_strPath, ini);
}

void CIniFile::WriteInt(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

int CIniFile::ReadSection(const QString &section, QStringList &keys, QStringList &values) const
{
    keys.clear();
    values.clear();
    const IniText ini = load(m_strPath);
    const qsizetype header = findSection(ini.lines, section);
    if (header < 0)
        return 0;
    const qsizetype end = sectionEnd(ini.lines, header);
    int total = 1;
    for (qsizetype i = header + 1; i < end; ++i) {
        if (!isContent(ini.lines.at(i)))
            continue;
        const QString line = ini.lines.at(i).trimmed().left(kMaxValueLength);
        total += int(line.size()) + 1;
        if (total > kMaxSectionLength)
            break;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            keys.append(QString());
            values.append(line);
        } else {
            keys.append(line.left(eq).trimmed());
            values.append(line.mid(eq + 1).trimmed());
        }
    }
    return int(keys.size());
}

void CIniFile::DeleteSection(const QString &section)
{
    IniText ini = load(m_strPath);
    qsizetype header = findSection(ini.lines, section);
    if (header < 0)
        return;
    // Every copy goes, so a hand-made duplicate cannot bring the old keys back.
    while (header >= 0) {
        ini.lines.erase(ini.lines.begin() + header, ini.lines.begin() + sectionEnd(ini.lines, header));
        header = findSection(ini.lines, section);
    }
    save(m_strPath, ini);
}
