/*
 * Checks a proposed name against a fixed set of punctuation characters and a short list of
 * reserved words. A name fails on any forbidden character, or on any reserved word found anywhere
 * inside it.
 */
#include "RegistrationNameRules.h"

#include <QStringList>

namespace {
// Printable ASCII punctuation except the grave accent, and full-width or Chinese punctuation.
const QString kForbidden = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_{|}~"
                                          "—‘’“”…、。《》【】！（），：；？￥");
const QStringList kReserved = {QStringLiteral("admin"), QStringLiteral("管理"),
                               QStringLiteral("系统"), QStringLiteral("所有人")};
}

bool HasForbiddenNameCharacter(const QString &name)
{
    for (const QChar c : name) {
        if (kForbidden.contains(c))
            return true;
    }
    return false;
}

bool HasReservedNameWord(const QString &name)
{
    for (const QString &word : kReserved) {
        // The match is a case-sensitive substring test, so "myadmin" is refused but "Admin" is
        // not.
        if (name.contains(word, Qt::CaseSensitive))
            return true;
    }
    return false;
}
