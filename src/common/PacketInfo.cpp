/*
 * Keeps one protocol record as a raw byte buffer of kSize bytes and reads or writes each field in
 * place at a fixed byte offset, so the buffer is at all times the wire form. Integer fields go
 * through little-endian helpers and text fields through readText and writeText, which hold the
 * UTF-16 and terminator rules; chatFont and setChatFont group the six font fields.
 */
#include "PacketInfo.h"

#include <QtEndian>

#include <cstring>

namespace {
// Each offset is the previous one plus that field's width: 4 + 20 units × 2 = 44, 44 + 40 = 84, 84
// + 40 = 124, then four-byte integers up to 144, the title 144 + 300 × 2 = 744, and the text 744 +
// 5000 × 2 = 10,744.
constexpr int kCodeOffset = 0;
constexpr int kUserNameOffset = 4;
constexpr int kPasswordOffset = 44;
constexpr int kFontNameOffset = 84;
constexpr int kFontSizeOffset = 124;
constexpr int kIsBoldOffset = 128;
constexpr int kIsItalicOffset = 132;
constexpr int kIsUnderlineOffset = 136;
constexpr int kFontColorOffset = 140;
constexpr int kTitleOffset = 144;
constexpr int kTextOffset = 744;
static_assert(kTextOffset + PacketInfo::kTextUnits * 2 == PacketInfo::kSize,
              "the text field ends the record");
} // namespace

PacketInfo::PacketInfo()
    : m_bytes(kSize, '\0')
{
}

bool PacketInfo::fromBytes(const QByteArray &bytes, PacketInfo *out)
{
    // A null out is left untouched; a buffer of the wrong size resets out to an all-zero record,
    // so no fields of an earlier record remain in it.
    if (!out)
        return false;
    if (bytes.size() != kSize) {
        *out = PacketInfo();
        return false;
    }
    out->m_bytes = bytes; // shares the buffer; a later setter detaches
    return true;
}

qint32 PacketInfo::readInt(int offset) const
{
    return qFromLittleEndian<qint32>(m_bytes.constData() + offset);
}

void PacketInfo::writeInt(int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, m_bytes.data() + offset);
}

QString PacketInfo::readText(int offset, int units) const
{
    const char *field = m_bytes.constData() + offset;
    QString result;
    result.reserve(units - 1);
    // A field without a terminator is taken as its first N-1 units.
    for (int i = 0; i < units - 1; ++i) {
        // The unit is assembled from two bytes by qFromLittleEndian, so the field needs no
        // alignment and the result does not depend on the host's byte order.
        const char16_t unit = qFromLittleEndian<quint16>(field + 2 * i);
        if (unit == 0)
            break;
        result.append(QChar(unit));
    }
    return result;
}

void PacketInfo::writeText(int offset, int units, const QString &value)
{
    // Example: a 25-unit user name is cut to 19 units; if the unit at index 18 is a high
    // surrogate, length drops to 18, so the low half at index 19 is not the only part dropped.
    qsizetype length = qMin<qsizetype>(value.size(), units - 1);
    // Never leave half of a surrogate pair at the cut.
    if (length < value.size() && length > 0 && value.at(length - 1).isHighSurrogate())
        --length;
    char *field = m_bytes.data() + offset;
    // Clearing every unit first leaves a NUL after the written value and erases any longer earlier
    // value; data() also detaches a buffer still shared from fromBytes or bytes().
    std::memset(field, 0, size_t(units) * 2);
    for (qsizetype i = 0; i < length; ++i)
        qToLittleEndian<quint16>(value.at(i).unicode(), field + 2 * i);
}

qint32 PacketInfo::code() const { return readInt(kCodeOffset); }
void PacketInfo::setCode(qint32 code) { writeInt(kCodeOffset, code); }

QString PacketInfo::userName() const { return readText(kUserNameOffset, kUserNameUnits); }
void PacketInfo::setUserName(const QString &value) { writeText(kUserNameOffset, kUserNameUnits, value); }

QString PacketInfo::password() const { return readText(kPasswordOffset, kPasswordUnits); }
void PacketInfo::setPassword(const QString &value) { writeText(kPasswordOffset, kPasswordUnits, value); }

QString PacketInfo::fontName() const { return readText(kFontNameOffset, kFontNameUnits); }
void PacketInfo::setFontName(const QString &value) { writeText(kFontNameOffset, kFontNameUnits, value); }

qint32 PacketInfo::fontSize() const { return readInt(kFontSizeOffset); }
void PacketInfo::setFontSize(qint32 value) { writeInt(kFontSizeOffset, value); }

qint32 PacketInfo::isBold() const { return readInt(kIsBoldOffset); }
void PacketInfo::setIsBold(qint32 value) { writeInt(kIsBoldOffset, value); }

qint32 PacketInfo::isItalic() const { return readInt(kIsItalicOffset); }
void PacketInfo::setIsItalic(qint32 value) { writeInt(kIsItalicOffset, value); }

qint32 PacketInfo::isUnderline() const { return readInt(kIsUnderlineOffset); }
void PacketInfo::setIsUnderline(qint32 value) { writeInt(kIsUnderlineOffset, value); }

quint32 PacketInfo::fontColor() const
{
    return qFromLittleEndian<quint32>(m_bytes.constData() + kFontColorOffset);
}
void PacketInfo::setFontColor(quint32 value)
{
    qToLittleEndian<quint32>(value, m_bytes.data() + kFontColorOffset);
}

QString PacketInfo::title() const { return readText(kTitleOffset, kTitleUnits); }
void PacketInfo::setTitle(const QString &value) { writeText(kTitleOffset, kTitleUnits, value); }

QString PacketInfo::text() const { return readText(kTextOffset, kTextUnits); }
void PacketInfo::setText(const QString &value) { writeText(kTextOffset, kTextUnits, value); }

ChatFont PacketInfo::chatFont() const
{
    ChatFont font;
    font.faceName = fontName();
    font.pointSize = fontSize();
    // Any non-zero flag reads as true, while setChatFont only ever writes 1 or 0.
    font.bold = isBold() != 0;
    font.italic = isItalic() != 0;
    font.underline = isUnderline() != 0;
    font.color = fontColor();
    return font;
}

void PacketInfo::setChatFont(const ChatFont &font)
{
    setFontName(font.faceName);
    setFontSize(font.pointSize);
    setIsBold(font.bold ? 1 : 0);
    setIsItalic(font.italic ? 1 : 0);
    setIsUnderline(font.underline ? 1 : 0);
    setFontColor(font.color);
}
