#include "TextHelpers.h"

#include <QByteArray>

#include <cerrno>
#include <iconv.h>

namespace {

// One converter per thread; opening one per call would cost more than most conversions.
class GbkConverter
{
public:
    GbkConverter() : m_handle(iconv_open("GBK", "UTF-16LE")) {}
    ~GbkConverter()
    {
        if (valid())
            iconv_close(m_handle);
    }
    GbkConverter(const GbkConverter &) = delete;
    GbkConverter &operator=(const GbkConverter &) = delete;

    bool valid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // Bytes of the text in GBK; a character GBK has no code for counts 2, like a Chinese one.
    int byteLength(const QString &text)
    {
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr); // reset the shift state
        const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        char *in = const_cast<char *>(utf16.constData());
        size_t inLeft = size_t(utf16.size());
        char buffer[256];
        int total = 0;
        while (inLeft > 0) {
            char *out = buffer;
            size_t outLeft = sizeof buffer;
            const size_t rc = iconv(m_handle, &in, &inLeft, &out, &outLeft);
            total += int(sizeof buffer - outLeft);
            if (rc != size_t(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: skip the character that has no GBK code.
            const bool pair = inLeft >= 4 && QChar::isHighSurrogate(char16_t(quint8(in[0]) | quint8(in[1]) << 8))
                && QChar::isLowSurrogate(char16_t(quint8(in[2]) | quint8(in[3]) << 8));
            const size_t skip = pair ? 4 : 2;
            in += qMin(skip, inLeft);
            inLeft -= qMin(skip, inLeft);
            total += 2;
        }
        return total;
    }

private:
    iconv_t m_handle;
};

int fallbackLength(const QString &text)
{
    int total = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        total += text.at(i).unicode() < 0x80 ? 1 : 2;
    }
    return total;
}

} // namespace

int GbkByteLength(const QString &text)
{
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return int(text.size());

    thread_local GbkConverter converter;
    if (!converter.valid())
        return fallbackLength(text);
    return converter.byteLength(text);
}

QString TrimWhiteSpace(const QString &text)
{
    return text.trimmed();
}
