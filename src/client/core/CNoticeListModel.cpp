/*
 * Holds the notice list as a flat table of date, user name and title, always replaced as a whole.
 * SetNoticeListText parses the text with ParseNoticeList and hands the entries to SetEntries,
 * which resets the model so that attached views reread every row. EntryAt and RowOfUser look up
 * the same list that views read.
 */
#include "CNoticeListModel.h"

CNoticeListModel::CNoticeListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void CNoticeListModel::SetNoticeListText(const QString &text)
{
    SetEntries(ParseNoticeList(text));
}

void CNoticeListModel::SetEntries(const QList<NoticeListEntry> &entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

int CNoticeListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent would mean a child of a row; the table is flat, so only the invisible root
    // has rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int CNoticeListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CNoticeListModel::data(const QModelIndex &index, int role) const
{
    // Only display and edit roles carry text. Any other role, and any row past the end, gives an
    // invalid QVariant.
    if (!index.isValid() || index.row() >= m_entries.size()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const NoticeListEntry &entry = m_entries.at(index.row());
    switch (index.column()) {
    case DateColumn:
        return entry.date;
    case UserColumn:
        return entry.userName;
    case TitleColumn:
        return entry.title;
    default:
        return {};
    }
}

QVariant CNoticeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case DateColumn:
        return QStringLiteral("日期");
    case UserColumn:
        return QStringLiteral("用户名");
    case TitleColumn:
        return QStringLiteral("公告标题");
    default:
        return {};
    }
}

NoticeListEntry CNoticeListModel::EntryAt(int row) const
{
    // A row out of range gives a default-constructed entry instead of failing, so callers can pass
    // a view's current row even when it is -1.
    return row >= 0 && row < m_entries.size() ? m_entries.at(row) : NoticeListEntry{};
}

int CNoticeListModel::RowOfUser(const QString &userName) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).userName == userName)
            return row;
    }
    return -1;
}
