#pragma once

#include <QString>
#include <QStringList>

// Joins entries (each already carrying its terminator, "name," or "date,name,title/#") while the
// result still fits a text field of capacity code units with its NUL: a list too long for the
// record loses whole entries at its end, never part of one.
QString JoinWholeEntries(const QStringList &entries, int capacityUnits);
