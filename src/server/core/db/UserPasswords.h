#pragma once

#include <QString>

class CDbSQLite;

// Passwords are stored as salted Argon2id hashes. A stored value without the marker is a value
// written in the earlier plain form; it is accepted once and then replaced by its hash.
// HashPassword and VerifyPassword touch no database and may run on worker threads.

inline constexpr char HashedPasswordMarker[] = "$argon2id$";

// The stored form of the password, with a fresh random salt on every call.
QString HashPassword(const QString &password);

// True when the candidate matches the stored value. A match against a plain stored value sets
// *needsRewrite, telling the caller to store HashPassword(candidate) instead.
bool VerifyPassword(const QString &stored, const QString &candidate, bool *needsRewrite = nullptr);

bool IsHashedPassword(const QString &stored);

enum class PasswordCheckResult { NoSuchUser, WrongPassword, PasswordOk };

// Looks the name up on the open connection and checks the candidate; a plain stored value that
// matches is rewritten to its hash (PasswordOk even when that rewrite is not saved: the next
// successful check tries again).
PasswordCheckResult CheckUserPassword(CDbSQLite &db, const QString &name, const QString &candidate);
