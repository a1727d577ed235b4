#include "UserPasswords.h"

#include "CDbSQLite.h"
#include "UserStatements.h"

#include <sodium.h>

namespace {

// OWASP's minimum for Argon2id: 19 MiB, two passes.
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = 19u * 1024u * 1024u;

// No accepted password is longer than 20 characters, so a longer value with the marker is a hash.
constexpr int kLongestPlainPassword = 20;

bool sodiumReady()
{
    // sodium_init is thread-safe and may be called repeatedly; the result is kept once.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

bool IsHashedPassword(const QString &stored)
{
    return stored.size() > kLongestPlainPassword
        && stored.startsWith(QLatin1String(HashedPasswordMarker));
}

QString HashPassword(const QString &password)
{
    if (!sodiumReady())
        return QString();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), size_t(bytes.size()), kOpsLimit, kMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString &stored, const QString &candidate, bool *needsRewrite)
{
    if (needsRewrite)
        *needsRewrite = false;
    // An empty stored value is never a password the system wrote; it opens nothing.
    if (stored.isEmpty())
        return false;
    if (IsHashedPassword(stored)) {
        if (!sodiumReady())
            return false;
        const QByteArray hash = stored.toLatin1();
        const QByteArray bytes = candidate.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                        size_t(bytes.size())) == 0;
    }
    const bool match = stored == candidate;
    if (match && needsRewrite)
        *needsRewrite = true;
    return match;
}

PasswordCheckResult CheckUserPassword(CDbSQLite &db, const QString &name, const QString &candidate)
{
    QString stored;
    {
        std::unique_ptr<CSqlStatement> select = db.Prepare(QString::fromLatin1(UserStatements::SelectPasswordByName));
        select->BindText(1, name);
        select->NextRow();
        stored = select->ColumnText(0);
    }
    if (stored == CSqlStatement::NullText())
        return PasswordCheckResult::NoSuchUser;

    bool needsRewrite = false;
    if (!VerifyPassword(stored, candidate, &needsRewrite))
        return PasswordCheckResult::WrongPassword;

    if (needsRewrite) {
        const QString hashed = HashPassword(candidate);
        if (!hashed.isEmpty()) {
            db.BeginTransaction();
            db.RunStatement(QString::fromLatin1(UserStatements::UpdatePasswordByName), {hashed, name});
            db.CommitTransaction();
        }
    }
    return PasswordCheckResult::PasswordOk;
}
