#pragma once

#include <QString>

// The name rules of the registration window that keep the online list, the notice list and the
// chat target list intact: no list separators or other punctuation, no reserved words. The server
// applies them again because a client of the protocol need not be ours. Lengths stay the
// client's business.
bool HasForbiddenNameCharacter(const QString &name);
bool HasReservedNameWord(const QString &name);
inline bool IsAllowedRegistrationName(const QString &name)
{
    return !HasForbiddenNameCharacter(name) && !HasReservedNameWord(name);
}
