#pragma once

#include <QString>

// The keyless transform passwords travel in (login, registration, password change).
// Both work on at most 19 UTF-16 units after trimming white space at both ends: a longer text is
// cut to its first 19 units and trimmed again, so UnscramblePassword(ScramblePassword(x)) always
// gives back that working text. Units are moved as they are (a surrogate pair is not kept
// together, but the inverse restores it).
QString ScramblePassword(const QString &typed);
QString UnscramblePassword(const QString &scrambled);
