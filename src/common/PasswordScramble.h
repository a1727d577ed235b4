#pragma once

#include <QString>

// The keyless transform passwords travel in (login, registration, password change).
// Both work on at most 19 characters after trimming white space at both ends.
QString ScramblePassword(const QString &typed);
QString UnscramblePassword(const QString &scrambled);
