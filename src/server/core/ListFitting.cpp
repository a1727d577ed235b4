/*
 * Appends whole entries in order until the next one would leave no unit for the NUL.
 */
#include "ListFitting.h"

QString JoinWholeEntries(const QStringList &entries, int capacityUnits)
{
    QString joined;
    for (const QString &entry : entries) {
        if (joined.size() + entry.size() > capacityUnits - 1)
            break;
        joined += entry;
    }
    return joined;
}
