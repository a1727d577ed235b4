/*
 * Qt Test cases that pin down the byte layout of PacketInfo, a fixed 10744-byte record. They cover
 * the following: 32-bit integers stored little-endian at fixed offsets; text fields stored as
 * UTF-16 in fixed unit counts with a NUL inside the field; values cut so they never spill into the
 * next field; fromBytes accepting only a buffer of the exact size; and copies sharing their bytes
 * until one of them changes. The helpers map the Field enum to the matching setter and getter, so
 * one data table can drive every field. zeroOutside shows that a write changed no byte outside its
 * own field.
 */
#include "PacketInfo.h"

#include <QtEndian>
#include <QtTest>

// Identifies a field in the data tables.
enum Field { Code, UserName, Password, FontName, FontSize, IsBold, IsItalic, IsUnderline, FontColor, Title, Text };

static void setIntField(PacketInfo &p, int field, quint32 v)
{
    switch (field) {
    case Code: p.setCode(qint32(v)); break;
    case FontSize: p.setFontSize(qint32(v)); break;
    case IsBold: p.setIsBold(qint32(v)); break;
    case IsItalic: p.setIsItalic(qint32(v)); break;
    case IsUnderline: p.setIsUnderline(qint32(v)); break;
    // Only the colour setter takes an unsigned value; the casts for the other fields keep the bit
    // pattern the same.
    case FontColor: p.setFontColor(v); break;
    }
}

static quint32 intField(const PacketInfo &p, int field)
{
    switch (field) {
    case Code: return quint32(p.code());
    case FontSize: return quint32(p.fontSize());
    case IsBold: return quint32(p.isBold());
    case IsItalic: return quint32(p.isItalic());
    case IsUnderline: return quint32(p.isUnderline());
    case FontColor: return p.fontColor();
    }
    // A text field reaches this line, so it reads as 0.
    return 0;
}

static void setTextField(PacketInfo &p, int field, const QString &v)
{
    switch (field) {
    case UserName: p.setUserName(v); break;
    case Password: p.setPassword(v); break;
    case FontName: p.setFontName(v); break;
    case Title: p.setTitle(v); break;
    case Text: p.setText(v); break;
    }
}

static QString textField(const PacketInfo &p, int field)
{
    switch (field) {
    case UserName: return p.userName();
    case Password: return p.password();
    case FontName: return p.fontName();
    case Title: return p.title();
    case Text: return p.text();
    }
    return QString();
}

// True when every byte outside [from, from + size) is zero.
static bool zeroOutside(const QByteArray &bytes, int from, int size)
{
    for (int i = 0; i < bytes.size(); ++i) {
        if ((i < from || i >= from + size) && bytes.at(i) != 0)
            return false;
    }
    return true;
}

class TestPacketInfo : public QObject
{
    Q_OBJECT

private slots:
    void freshRecordIsAllZero()
    {
        const PacketInfo p;
        QCOMPARE(p.bytes().size(), 10744);
        // A range of size 0 means every byte of the record must be zero.
        QVERIFY(zeroOutside(p.bytes(), 0, 0));
        QCOMPARE(p.userName(), QString());
        QCOMPARE(p.text(), QString());
    }

    void intFieldsSitAtTheirOffsets_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("offset");
        QTest::newRow("code") << int(Code) << 0;
        QTest::newRow("fontSize") << int(FontSize) << 124;
        QTest::newRow("isBold") << int(IsBold) << 128;
        QTest::newRow("isItalic") << int(IsItalic) << 132;
        QTest::newRow("isUnderline") << int(IsUnderline) << 136;
        QTest::newRow("fontColor") << int(FontColor) << 140;
    }
    void intFieldsSitAtTheirOffsets()
    {
        QFETCH(int, field);
        QFETCH(int, offset);
        PacketInfo p;
        // The value has its top bit set and four different bytes, so both the byte order and the
        // sign handling show up.
        setIntField(p, field, 0x80112233u);
        const QByteArray &b = p.bytes();
        QCOMPARE(quint8(b.at(offset)), quint8(0x33)); // little-endian
        QCOMPARE(quint8(b.at(offset + 1)), quint8(0x22));
        QCOMPARE(quint8(b.at(offset + 2)), quint8(0x11));
        QCOMPARE(quint8(b.at(offset + 3)), quint8(0x80));
        QVERIFY(zeroOutside(b, offset, 4));
        QCOMPARE(intField(p, field), 0x80112233u);
    }

    void textFieldsSitAtTheirOffsets_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("units");
        QTest::newRow("userName") << int(UserName) << 4 << 20;
        QTest::newRow("password") << int(Password) << 44 << 20;
        QTest::newRow("fontName") << int(FontName) << 84 << 20;
        // Fields are packed end to end: userName 4 + 40 bytes gives password at 44, then fontName
        // at 84 and fontSize at 124; title takes 300 × 2 = 600 bytes from 144 to 744, and text
        // takes 10000 bytes from 744 to 10744, the record size.
        QTest::newRow("title") << int(Title) << 144 << 300;
        QTest::newRow("text") << int(Text) << 744 << 5000;
    }
    void textFieldsSitAtTheirOffsets()
    {
        QFETCH(int, field);
        QFETCH(int, offset);
        PacketInfo p;
        setTextField(p, field, QStringLiteral("A宋"));
        const QByteArray &b = p.bytes();
        // 'A' is stored as 41 00 and U+5B8B as 8B 5B, low byte first, followed by a two-byte NUL.
        QCOMPARE(b.mid(offset, 6), QByteArray("\x41\x00\x8b\x5b\x00\x00", 6)); // U+5B8B, then NUL
        // Only the 4 bytes of the two characters are non-zero.
        QVERIFY(zeroOutside(b, offset, 4));
        QCOMPARE(textField(p, field), QStringLiteral("A宋"));
    }

    // A value of exactly N-1 units fits; longer values are cut to N-1 and never touch the next byte.
    void longValuesAreCutInsideTheirField_data() { textFieldsSitAtTheirOffsets_data(); }
    void longValuesAreCutInsideTheirField()
    {
        QFETCH(int, field);
        QFETCH(int, offset);
        QFETCH(int, units);
        // The three lengths are units-1, units and units+7: the first fits, and the other two get
        // cut.
        for (int length : {units - 1, units, units + 7}) {
            PacketInfo p;
            const QString value(length, QLatin1Char('x'));
            setTextField(p, field, value);
            QCOMPARE(textField(p, field), value.left(units - 1));
            const QByteArray &b = p.bytes();
            // The field's last unit stays NUL, so every value is terminated inside its field.
            QCOMPARE(b.at(offset + 2 * (units - 1)), '\0');
            QCOMPARE(b.at(offset + 2 * (units - 1) + 1), '\0');
            QVERIFY(zeroOutside(b, offset, 2 * (units - 1)));
        }
    }

    void fieldWithoutTerminatorReadsItsFirstUnits_data() { textFieldsSitAtTheirOffsets_data(); }
    void fieldWithoutTerminatorReadsItsFirstUnits()
    {
        QFETCH(int, field);
        QFETCH(int, offset);
        QFETCH(int, units);
        // A raw buffer of the full record size, so that fromBytes accepts it.
        QByteArray raw(PacketInfo::kSize, '\0');
        // The field is all 'y' without a NUL; the byte after it is 'z' so an overrun would show.
        for (int i = 0; i < units; ++i)
            raw[offset + 2 * i] = 'y';
        // The text field ends exactly at the end of the record, so it has no following byte to
        // mark.
        if (offset + 2 * units < raw.size())
            raw[offset + 2 * units] = 'z';
        PacketInfo p;
        QVERIFY(PacketInfo::fromBytes(raw, &p));
        // Reading stops after units-1 even when there is no NUL, so the field's last unit is never
        // returned as text.
        QCOMPARE(textField(p, field), QString(units - 1, QLatin1Char('y')));
    }

    void shorterValueLeavesNoStaleBytes()
    {
        PacketInfo p;
        p.setTitle(QString(299, QLatin1Char('a')));
        // Writing a shorter value zeroes the tail of the longer one.
        p.setTitle(QStringLiteral("bc"));
        QCOMPARE(p.title(), QStringLiteral("bc"));
        // Only the 4 bytes of "bc" remain.
        QVERIFY(zeroOutside(p.bytes(), 144, 4));
    }

    void cutNeverSplitsASurrogatePair()
    {
        PacketInfo p;
        const QString face = QString::fromUtf8("😀");
        // 18 + 2 = 20 units against a limit of 19; a cut at 19 would leave half of the pair, so
        // the whole pair is dropped and 18 units remain.
        p.setUserName(QString(18, QLatin1Char('a')) + face); // 20 units: the pair would be split
        QCOMPARE(p.userName(), QString(18, QLatin1Char('a')));
        p.setUserName(QString(17, QLatin1Char('a')) + face); // 19 units: fits whole
        QCOMPARE(p.userName(), QString(17, QLatin1Char('a')) + face);
    }

    void fromBytesTakesOnlyWholeRecords_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one short") << PacketInfo::kSize - 1;
        QTest::newRow("one long") << PacketInfo::kSize + 1;
    }
    void fromBytesTakesOnlyWholeRecords()
    {
        QFETCH(int, size);
        PacketInfo p;
        // A non-zero code shows whether a rejected buffer still changes p.
        p.setCode(kPublicChat);
        QVERIFY(!PacketInfo::fromBytes(QByteArray(size, '\x07'), &p));
        // After a rejected buffer, p is equal to a fresh all-zero record, so the code set above is
        // gone too.
        QCOMPARE(p.bytes(), PacketInfo().bytes());
    }

    void recordsShareTheirBytesUntilChanged()
    {
        PacketInfo original;
        original.setText(QStringLiteral("hello"));
        PacketInfo parsed;
        QVERIFY(PacketInfo::fromBytes(original.bytes(), &parsed));
        // The same data pointer shows that fromBytes shares the buffer with original.
        QCOMPARE(parsed.bytes().constData(), original.bytes().constData());
        parsed.setText(QStringLiteral("changed"));
        // Changing parsed detaches it, and original keeps its text.
        QCOMPARE(original.text(), QStringLiteral("hello"));
        QCOMPARE(parsed.text(), QStringLiteral("changed"));
    }

    void chatFontRoundTrips()
    {
        ChatFont font;
        font.faceName = QStringLiteral("微软雅黑");
        font.pointSize = 22;
        font.bold = true;
        font.underline = true;
        font.color = 0x00FE6E00;
        PacketInfo p;
        p.setChatFont(font);
        // A true flag is stored as 1 and a false one as 0.
        QCOMPARE(p.isBold(), 1);
        QCOMPARE(p.isItalic(), 0);
        QCOMPARE(p.chatFont(), font);
    }
};

QTEST_APPLESS_MAIN(TestPacketInfo)
#include "tst_packetinfo.moc"
