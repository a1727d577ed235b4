/*
 * Keeps the online users as a list of names, each with an icon number, and serves them to views
 * through display text and the custom roles. Rebuild replaces the whole list from an online list
 * text. SetIcon, ToggleShield and RemoveFirst then change single rows and emit the matching change
 * signals, so views stay in step without a reset. The own entry is found by comparing names with
 * the one given to SetOwnName, so that name must be set before Rebuild for a muted own entry to
 * get icon 1.
 */
#include "COnlineUserModel.h"

#include "ListEncoding.h"

COnlineUserModel::COnlineUserModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void COnlineUserModel::Rebuild(const QString &onlineList, bool ownMuted)
{
    beginResetModel();
    m_entries.clear();
    for (const QString &name : ParseOnlineList(onlineList)) {
        // Example: own name "a", list text "a,b," and ownMuted true give a with icon 1 and b with
        // icon 0; with ownMuted false both get 0.
        const bool mutedSelf = ownMuted && name == m_strOwnName;
        m_entries.append(Entry{name, mutedSelf ? kBlockedIcon : kNormalIcon});
    }
    endResetModel();
}

int COnlineUserModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant COnlineUserModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return entry.name;
    case IconRole:
        return entry.icon;
    case IsOwnEntryRole:
        return entry.name == m_strOwnName;
    case IsShieldedRole:
        // On the own entry, icon 1 means muted, not shielded, so that entry never reports as
        // shielded.
        return entry.name != m_strOwnName && entry.icon == kBlockedIcon;
    default:
        return {};
    }
}

QHash<int, QByteArray> COnlineUserModel::roleNames() const
{
    // Starting from the base names keeps the standard roles such as "display" available next to
    // the three added ones.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IconRole, "icon");
    names.insert(IsOwnEntryRole, "isOwnEntry");
    names.insert(IsShieldedRole, "isShielded");
    return names;
}

QString COnlineUserModel::NameAt(int row) const
{
    return row >= 0 && row < m_entries.size() ? m_entries.at(row).name : QString();
}

int COnlineUserModel::IconAt(int row) const
{
    return row >= 0 && row < m_entries.size() ? m_entries.at(row).icon : kNormalIcon;
}

int COnlineUserModel::RowOf(const QString &name) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).name == name)
            return row;
    }
    return -1;
}

QStringList COnlineUserModel::Names() const
{
    QStringList names;
    for (const Entry &entry : m_entries)
        names.append(entry.name);
    return names;
}

void COnlineUserModel::SetIcon(int row, int icon)
{
    // An unchanged icon returns early, so views get no dataChanged for nothing.
    if (row < 0 || row >= m_entries.size() || m_entries.at(row).icon == icon)
        return;
    m_entries[row].icon = icon;
    const QModelIndex changed = index(row);
    // IsShieldedRole is computed from the icon, and a view may draw DecorationRole from it, so
    // both are listed with IconRole.
    emit dataChanged(changed, changed, {IconRole, IsShieldedRole, Qt::DecorationRole});
}

bool COnlineUserModel::ToggleShield(int row)
{
    // Refusing the own entry keeps its muted icon from being switched by the shield command.
    if (row < 0 || row >= m_entries.size() || m_entries.at(row).name == m_strOwnName)
        return false;
    SetIcon(row, m_entries.at(row).icon == kBlockedIcon ? kNormalIcon : kBlockedIcon);
    return true;
}

bool COnlineUserModel::IsShielded(const QString &sender) const
{
    const int row = RowOf(sender);
    // Only the first entry with that name counts; a sender not in the list is never treated as
    // shielded.
    return row >= 0 && m_entries.at(row).icon == kBlockedIcon;
}

bool COnlineUserModel::RemoveFirst(const QString &name)
{
    const int row = RowOf(name);
    if (row < 0)
        return false;
    // Removing inside beginRemoveRows/endRemoveRows lets views drop just that row and keep their
    // selection elsewhere.
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.removeAt(row);
    endRemoveRows();
    return true;
}
