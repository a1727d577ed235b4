/*
 * Helpers over the online list's top-level rows. Users are matched by the name in column 0, and
 * each row's mute state is kept as an image number under a custom data role of column 0.
 */
#include "COnlineUserRows.h"

#include "ServerArtwork.h"

#include <QTreeWidget>

namespace {
// IsMuted reads this number back instead of comparing icons.
constexpr int kImageRole = Qt::UserRole + 1;
}

namespace COnlineUserRows {

void InsertAtTop(QTreeWidget *list, const QString &name, const QString &ip, bool muted)
{
    auto *row = new QTreeWidgetItem(QStringList{name, ip});
    SetMuted(row, muted);
    list->insertTopLevelItem(0, row);
}

QTreeWidgetItem *Find(QTreeWidget *list, const QString &name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        if (Name(row) == name)
            return row;
    }
    return nullptr;
}

bool Remove(QTreeWidget *list, const QString &name)
{
    QTreeWidgetItem *row = Find(list, name);
    // Deleting a QTreeWidgetItem also takes it out of its tree, and a null row makes the delete a
    // no-op.
    delete row;
    return row != nullptr;
}

void SetMuted(QTreeWidgetItem *row, bool muted)
{
    row->setData(0, kImageRole, muted ? kMuted : kSpeaking);
    row->setIcon(0, muted ? ServerArtwork::MutedUserIcon() : ServerArtwork::SpeakingUserIcon());
}

bool IsMuted(const QTreeWidgetItem *row)
{
    return row && row->data(0, kImageRole).toInt() == kMuted;
}

QString Name(const QTreeWidgetItem *row)
{
    return row ? row->text(0) : QString();
}

}
