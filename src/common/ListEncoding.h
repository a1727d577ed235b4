#pragma once

#include "PacketInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

// Both lists travel in the record's text field, so by default they are kept to what it holds.
// A list that would be longer leaves out whole entries at the end, so every entry that is
// sent stays complete (a cut inside an entry would show a wrong name or a half row).
constexpr int kListMaxLength = PacketInfo::kTextUnits - 1;

// Online list: every non-empty name followed by ",", in the given order.
QString BuildOnlineList(const QStringList &names, int maxLength = kListMaxLength);
// The receivers' rule: while the rest holds a ",", the piece before it, trimmed, is a name when
// not empty. Text after the last "," is ignored.
QStringList ParseOnlineList(const QString &text);

struct NoticeListEntry {
    QString date;   // "%Y-%m-%d"
    QString userName;
    QString title;
    bool operator==(const NoticeListEntry &o) const
    {
        return date == o.date && userName == o.userName && title == o.title;
    }
};

// Notice list: date "," name "," title "/#" for every entry, run together, nothing escaped.
QString BuildNoticeList(const QList<NoticeListEntry> &entries, int maxLength = kListMaxLength);
// The receivers' parsing rules, kept exactly because they decide what every client shows:
// per notice, the date up to the first ",", the name up to the next ",", the title (which may
// hold commas) up to the next "/#". A step whose end mark is missing ends the parse, so the
// last row may be partial (a date without name and title, or date and name without title).
// A non-empty date starts a new row; an empty piece leaves its column as it is, and a name or
// title that follows an empty date goes into the previous row (no row at all: it is dropped).
QList<NoticeListEntry> ParseNoticeList(const QString &text);
