#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The online user list (control 1020): one entry per online user, in the server's order, each
// with an icon: 0 a normal user, 1 a shielded user or the own entry while muted.
// The model has no QIcon (no GUI in the core): a view maps IconRole to its pictures.
class COnlineUserModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        IconRole = Qt::UserRole + 1, // int: 0 normal, 1 shielded / muted
        IsOwnEntryRole,              // bool: the entry is the logged-in user
        IsShieldedRole,              // bool: icon 1 on another user's entry
    };
    static constexpr int kNormalIcon = 0;
    static constexpr int kBlockedIcon = 1;

    explicit COnlineUserModel(QObject *parent = nullptr);

    // The logged-in name, so the model knows the own entry.
    void SetOwnName(const QString &name) { m_strOwnName = name; }
    QString OwnName() const { return m_strOwnName; }

    // Empties the list and builds it from an online list text: pieces before each "," trimmed,
    // empty ones skipped, text after the last "," ignored. Every entry gets icon 0, the own entry
    // icon 1 when muted. Shields do not survive.
    void Rebuild(const QString &onlineList, bool ownMuted);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString NameAt(int row) const;
    int IconAt(int row) const;
    // First entry whose text equals the name exactly; -1 when none.
    int RowOf(const QString &name) const;
    bool Contains(const QString &name) const { return RowOf(name) >= 0; }
    QStringList Names() const;

    void SetIcon(int row, int icon);
    // The online list's shield command: icon 1 becomes 0, anything else becomes 1.
    // Refused (false) for the own entry and rows out of range.
    bool ToggleShield(int row);
    // True when messages from this sender are to be dropped (found with icon 1).
    bool IsShielded(const QString &sender) const;
    // Removes the first entry equal to the name; false when there is none.
    bool RemoveFirst(const QString &name);

private:
    struct Entry {
        QString name;
        int icon = kNormalIcon;
    };
    QList<Entry> m_entries;
    QString m_strOwnName;
};
