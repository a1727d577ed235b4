/*
 * Keeps server message boxes from piling up. PostOnce records each open box in a process-wide set
 * under a caption-and-text key, ignores a request whose key is already in the set, and drops the
 * key once the box is answered. Database error reports are routed through PostOnce.
 */
#include "ServerMessageBoxes.h"

#include "db/DbErrorNotifier.h"

#include <QSet>

namespace {
QSet<QString> &OpenBoxes()
{
    static QSet<QString> open;
    return open;
}
}

namespace ServerMessageBoxes {

MessageIcon ToMessageIcon(ServerMessageIcon icon)
{
    switch (icon) {
    case ServerMessageIcon::Information: return MessageIcon::Information;
    case ServerMessageIcon::Warning: return MessageIcon::Warning;
    case ServerMessageIcon::Error: return MessageIcon::Error;
    }
    // Reached only for a value outside the three listed enumerators.
    return MessageIcon::None;
}

void PostOnce(QWidget *parent, const QString &text, const QString &caption, MessageIcon icon)
{
    // The NUL separator keeps caption "ab" with text "c" apart from caption "a" with text "bc".
    const QString key = caption + QChar(0) + text;
    if (OpenBoxes().contains(key))
        return;
    OpenBoxes().insert(key);
    PostMessageBox(parent, text, caption, icon,
                   [key](QMessageBox::StandardButton) { OpenBoxes().remove(key); });
}

void InstallDatabaseErrorBoxes()
{
    DbErrorNotifier::setHandler([](const QString &caption, const QString &text) {
        PostOnce(nullptr, text, caption, MessageIcon::Error);
    });
}

int OpenCount()
{
    return int(OpenBoxes().size());
}

}
