#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The chat target list (control 1026): entry 0 "所有人", then the names chosen for private chat,
// with the current selection. A combo box shows it with setModel() and keeps its current index
// in step with CurrentIndex()/SetCurrentIndex().
class CChatTargetList : public QAbstractListModel
{
    Q_OBJECT

public:
    static const QString &Everyone(); // "所有人"

    explicit CChatTargetList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QStringList Entries() const { return m_entries; }
    int CurrentIndex() const { return m_nCurrent; }
    void SetCurrentIndex(int index);
    // The selected entry's text; "所有人" when that is selected.
    QString CurrentTarget() const;
    bool IsEveryoneSelected() const { return m_nCurrent == 0; }

    // Selects the entry equal to the name, appending it first when there is none. Returns its row.
    int SelectOrAppend(const QString &name);
    // A user has left: the entry equal to the name (after "所有人") is removed; when it was the
    // selected one (or nothing is selected), "所有人" becomes selected.
    void RemoveLeavingUser(const QString &name);

signals:
    void currentIndexChanged(int index);

private:
    QStringList m_entries;
    int m_nCurrent = 0;
};
