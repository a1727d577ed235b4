#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Online list: every name followed by ",".
QString BuildOnlineList(const QStringList &names);
// Splits at "," and skips empty pieces.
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
QString BuildNoticeList(const QList<NoticeListEntry> &entries);
// The receivers' parsing rules (a title may contain commas).
QList<NoticeListEntry> ParseNoticeList(const QString &text);
