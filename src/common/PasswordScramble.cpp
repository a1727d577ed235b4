#include "PasswordScramble.h"

#include "TextHelpers.h"

#include <algorithm>

namespace {

// The working buffer holds 20 units with the terminator.
constexpr int kWorkingLimit = 19;

// Trimmed, cut to the working limit, and trimmed again so that a cut which exposes white space
// cannot produce a form whose restore would lose that white space.
QString workingText(const QString &text)
{
    QString work = TrimWhiteSpace(text);
    if (work.size() > kWorkingLimit)
        work = TrimWhiteSpace(work.left(kWorkingLimit));
    return work;
}

void swapAsciiCase(QString &text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            c = QChar(char16_t(u - 'a' + 'A'));
        else if (u >= 'A' && u <= 'Z')
            c = QChar(char16_t(u - 'A' + 'a'));
    }
}

} // namespace

QString ScramblePassword(const QString &typed)
{
    QString work = workingText(typed);
    std::reverse(work.begin(), work.end());
    swapAsciiCase(work);

    const qsizetype n = work.size();
    const qsizetype paired = n - n % 2; // an odd last character stays last
    QString result;
    result.reserve(n);
    for (qsizetype i = 0; i < paired; i += 2)
        result.append(work.at(i));
    for (qsizetype i = 1; i < paired; i += 2)
        result.append(work.at(i));
    if (paired < n)
        result.append(work.at(n - 1));
    return result;
}

QString UnscramblePassword(const QString &scrambled)
{
    QString work = workingText(scrambled);
    swapAsciiCase(work);

    const qsizetype n = work.size();
    const qsizetype paired = n - n % 2;
    const qsizetype half = paired / 2;
    QString result(n, QChar());
    for (qsizetype i = 0; i < half; ++i) {
        result[2 * i] = work.at(i);
        result[2 * i + 1] = work.at(half + i);
    }
    if (paired < n)
        result[n - 1] = work.at(n - 1);
    std::reverse(result.begin(), result.end());
    return result;
}
