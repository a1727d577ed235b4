#pragma once

#include "MessageBox.h"
#include "ServerTypes.h"

#include <QString>

class QWidget;

// Message boxes the server shows for things that happen without the administrator asking: a
// failed statement, a request that hit a closed database. They never block (records keep
// arriving), and a box that is already open with the same caption and text is not opened again,
// so a burst of failures leaves one box instead of a cascade.
namespace ServerMessageBoxes {
MessageIcon ToMessageIcon(ServerMessageIcon icon);
void PostOnce(QWidget *parent, const QString &text, const QString &caption, MessageIcon icon);
// Sends the database wrapper's error reports to PostOnce.
void InstallDatabaseErrorBoxes();
// How many distinct boxes are open now.
int OpenCount();
}
