/*
 * Builds and parses two list strings: an online list of names, each followed by a comma, and a
 * notice list of date, user name and title joined by commas and ended by "/#". The builders stop
 * at the first entry that would push the text past maxLength; a negative maxLength means no limit.
 * The parsers walk the text from left to right, keep only complete pieces and drop trailing text
 * that lacks its end mark.
 */
#include "ListEncoding.h"

#include "TextHelpers.h"

namespace {
const QString kNameEnd = QStringLiteral(",");
const QString kNoticeEnd = QStringLiteral("/#");

bool fits(const QString &list, const QString &entry, int maxLength)
{
    // Example: a list of 8 characters, an entry of 5 and a limit of 12 give 13 > 12, so the entry
    // is refused.
    return maxLength < 0 || list.size() + entry.size() <= maxLength;
}
} // namespace

QString BuildOnlineList(const QStringList &names, int maxLength)
{
    QString list;
    for (const QString &name : names) {
        // Empty names are skipped, so the list never holds a bare comma.
        if (name.isEmpty())
            continue;
        const QString entry = name + kNameEnd;
        if (!fits(list, entry, maxLength))
            break;
        list += entry;
    }
    return list;
}

QStringList ParseOnlineList(const QString &text)
{
    QStringList names;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype comma = text.indexOf(kNameEnd, pos);
        if (comma < 0)
            break;
        const QString name = TrimWhiteSpace(text.mid(pos, comma - pos));
        if (!name.isEmpty())
            names.append(name);
        pos = comma + 1;
    }
    return names;
}

QString BuildNoticeList(const QList<NoticeListEntry> &entries, int maxLength)
{
    QString list;
    for (const NoticeListEntry &e : entries) {
        const QString entry = e.date + kNameEnd + e.userName + kNameEnd + e.title + kNoticeEnd;
        if (!fits(list, entry, maxLength))
            break;
        list += entry;
    }
    return list;
}

QList<NoticeListEntry> ParseNoticeList(const QString &text)
{
    QList<NoticeListEntry> rows;
    qsizetype pos = 0;
    // Takes the piece up to the next mark; false when the mark is missing (the parse ends).
    auto nextPiece = [&](const QString &mark, QString *piece) {
        const qsizetype end = text.indexOf(mark, pos);
        if (end < 0)
            return false;
        *piece = text.mid(pos, end - pos);
        pos = end + mark.size();
        return true;
    };

    QString piece;
    for (;;) {
        if (!nextPiece(kNameEnd, &piece))
            break;
        // An empty date starts no row, so the user name and title that follow overwrite those of
        // the previous row.
        if (!piece.isEmpty())
            rows.append(NoticeListEntry{piece, QString(), QString()});

        if (!nextPiece(kNameEnd, &piece))
            break;
        if (!piece.isEmpty() && !rows.isEmpty())
            rows.last().userName = piece;

        if (!nextPiece(kNoticeEnd, &piece))
            break;
        if (!piece.isEmpty() && !rows.isEmpty())
            rows.last().title = piece;
    }
    return rows;
}
