#pragma once

#include "ListEncoding.h"

#include <QAbstractTableModel>

// The notice list (control 1024): columns "日期", "用户名", "公告标题".
class CNoticeListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { DateColumn = 0, UserColumn = 1, TitleColumn = 2, ColumnCount = 3 };

    explicit CNoticeListModel(QObject *parent = nullptr);

    // Replaces every row with the notices of a notice list text (titles may hold commas).
    void SetNoticeListText(const QString &text);
    void SetEntries(const QList<NoticeListEntry> &entries);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    NoticeListEntry EntryAt(int row) const;
    QList<NoticeListEntry> Entries() const { return m_entries; }
    // First row whose user column equals the name; -1 when none.
    int RowOfUser(const QString &userName) const;

private:
    QList<NoticeListEntry> m_entries;
};
