#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// The rows of the online list 1009: column 0 the name, column 1 the address, and the image that
// tells whether the user may speak (image 0) or is muted (image 1).
namespace COnlineUserRows {
enum Image { kSpeaking = 0, kMuted = 1 };

void InsertAtTop(QTreeWidget *list, const QString &name, const QString &ip, bool muted);
// The first row with this name, or null.
QTreeWidgetItem *Find(QTreeWidget *list, const QString &name);
// Deletes the first row with this name; false when there is none.
bool Remove(QTreeWidget *list, const QString &name);
void SetMuted(QTreeWidgetItem *row, bool muted);
bool IsMuted(const QTreeWidgetItem *row);
QString Name(const QTreeWidgetItem *row);
}
