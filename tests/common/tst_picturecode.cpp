/*
 * Qt Test cases for the picture codes in chat messages, where "{N}" stands for picture N only when
 * N is a plain decimal number below the picture count. DecodePictureMessage splits a message into
 * text pieces and picture pieces, and EncodePictureMessage joins pieces back into a message. shape
 * prints the pieces on one line, so each data row can state the split it expects. Every decode row
 * also checks that text pieces are merged and that encoding gives back the original message.
 */
#include "PictureCode.h"

#include <QtTest>

// Pieces as one line: text as is, a picture as <N>, pieces joined by "|".
static QString shape(const QList<MessagePiece> &pieces)
{
    QStringList parts;
    for (const MessagePiece &p : pieces)
        parts << (p.isPicture ? QStringLiteral("<%1>").arg(p.picture) : p.text);
    return parts.join(QLatin1Char('|'));
}

class TestPictureCode : public QObject
{
    Q_OBJECT

private slots:
    void decode_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("pieces");
        QTest::newRow("picture between text") << "a{0}b" << 20 << "a|<0>|b";
        // 99 is not below the count of 20, so it stays text.
        QTest::newRow("number too large") << "{99}" << 20 << "{99}";
        QTest::newRow("one and two digits") << "{1}{10}" << 20 << "<1>|<10>";
        // Only the inner braces hold a number, so the outer braces remain text on either side of
        // the picture.
        QTest::newRow("braces around a code") << "{{1}}" << 20 << "{|<1>|}";
        QTest::newRow("last picture") << "{19}" << 20 << "<19>";
        // The count is exclusive: with 20 pictures the valid numbers run from 0 to 19.
        QTest::newRow("one past the last") << "{20}" << 20 << "{20}";
        // A count of 0 allows no pictures, so every code stays text.
        QTest::newRow("no pictures") << "{0}" << 0 << "{0}";
        QTest::newRow("negative") << "{-1}" << 20 << "{-1}";
        QTest::newRow("no number") << "{}" << 20 << "{}";
        QTest::newRow("blank before") << "{ 1}" << 20 << "{ 1}";
        QTest::newRow("blank after") << "{1 }" << 20 << "{1 }";
        // A leading zero is not accepted, although "{0}" on its own is valid.
        QTest::newRow("leading zero") << "{01}" << 20 << "{01}";
        QTest::newRow("double zero") << "{00}" << 20 << "{00}";
        QTest::newRow("unclosed") << "x{1" << 20 << "x{1";
        // A number too large for any integer stays text instead of overflowing.
        QTest::newRow("huge number") << "{99999999999999999999999}" << 20 << "{99999999999999999999999}";
        QTest::newRow("full-width braces") << "｛1｝" << 20 << "｛1｝";
        QTest::newRow("adjacent pictures") << "{2}{2}{3}" << 20 << "<2>|<2>|<3>";
        // Line breaks are ordinary text between the pictures.
        QTest::newRow("line break kept") << "hi{3}\r\n{4}end" << 20 << "hi|<3>|\r\n|<4>|end";
        QTest::newRow("plain text") << "你好" << 20 << "你好";
        QTest::newRow("empty") << "" << 20 << "";
    }
    void decode()
    {
        QFETCH(QString, message);
        QFETCH(int, count);
        QFETCH(QString, pieces);
        const QList<MessagePiece> decoded = DecodePictureMessage(message, count);
        QCOMPARE(shape(decoded), pieces);
        // Text pieces are merged: no two neighbours are both text.
        for (int i = 1; i < decoded.size(); ++i)
            QVERIFY(decoded.at(i - 1).isPicture || decoded.at(i).isPicture);
        // Encoding gives the message back whatever became a picture.
        QCOMPARE(EncodePictureMessage(decoded), message);
    }

    void encode()
    {
        MessagePiece hi;
        hi.text = QStringLiteral("hi");
        MessagePiece three;
        three.isPicture = true;
        three.picture = 3;
        MessagePiece twelve = three;
        twelve.picture = 12;
        QCOMPARE(EncodePictureMessage({hi, three}), QStringLiteral("hi{3}"));
        QCOMPARE(EncodePictureMessage({twelve}), QStringLiteral("{12}"));
        QCOMPARE(EncodePictureMessage({}), QString());
        // A code typed as text travels exactly like the picture itself.
        MessagePiece typed;
        typed.text = QStringLiteral("{2}");
        MessagePiece two = three;
        two.picture = 2;
        // A text piece "{2}" encodes to the same string as picture 2, so decoding that string
        // gives back a picture and not text.
        QCOMPARE(EncodePictureMessage({typed}), EncodePictureMessage({two}));
        QCOMPARE(DecodePictureMessage(EncodePictureMessage({typed}), 20), QList<MessagePiece>{two});
    }
};

QTEST_APPLESS_MAIN(TestPictureCode)
#include "tst_picturecode.moc"
