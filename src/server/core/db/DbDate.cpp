/*
 * Formats today's local date as year-month-day for storing in the user database.
 */
#include "DbDate.h"

#include <QDate>

QString CurrentDbDate()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}
