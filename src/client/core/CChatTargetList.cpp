#include "CChatTargetList.h"

const QString &CChatTargetList::Everyone()
{
    static const QString everyone = QStringLiteral("所有人");
    return everyone;
}

CChatTargetList::CChatTargetList(QObject *parent)
    : QAbstractListModel(parent)
    , m_entries{Everyone()}
{
}

int CChatTargetList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant CChatTargetList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_entries.at(index.row());
}

void CChatTargetList::SetCurrentIndex(int index)
{
    if (index < -1 || index >= m_entries.size() || index == m_nCurrent)
        return;
    m_nCurrent = index;
    emit currentIndexChanged(index);
}

QString CChatTargetList::CurrentTarget() const
{
    return m_nCurrent >= 0 ? m_entries.at(m_nCurrent) : QString();
}

int CChatTargetList::SelectOrAppend(const QString &name)
{
    int row = int(m_entries.indexOf(name));
    if (row < 0) {
        row = int(m_entries.size());
        beginInsertRows(QModelIndex(), row, row);
        m_entries.append(name);
        endInsertRows();
    }
    SetCurrentIndex(row);
    return row;
}

void CChatTargetList::RemoveLeavingUser(const QString &name)
{
    // Only the names after "所有人": a user called like the entry 0 text never removes it.
    const int row = int(m_entries.indexOf(name, 1));
    // Found and selected, or not found while nothing is selected: back to "所有人".
    const bool selectEveryone = row == m_nCurrent;
    if (row > 0) {
        const int current = m_nCurrent;
        beginRemoveRows(QModelIndex(), row, row);
        m_entries.removeAt(row);
        endRemoveRows();
        // A selection behind the removed row moves up with its entry.
        if (current > row) {
            m_nCurrent = current - 1;
            emit currentIndexChanged(m_nCurrent);
        }
    }
    if (selectEveryone)
        SetCurrentIndex(0);
}
