/*
 * Data-driven checks of two text helpers. GbkByteLength counts 1 byte per ASCII character and 2
 * per other character, including characters with no GBK code such as an emoji or a lone surrogate.
 * TrimWhiteSpace strips ASCII white space and the ideographic space from both ends and keeps inner
 * spaces.
 */
#include "TextHelpers.h"

#include <QtTest>

class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    void gbkByteLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("ascii") << "abc 12!" << 7;
        QTest::newRow("chinese") << "中文" << 4;
        QTest::newRow("mixed") << "a中b" << 4;
        QTest::newRow("full-width punctuation") << "，。【】" << 8;
        QTest::newRow("latin with accent in GBK") << "é" << 2;
        // The emoji is a surrogate pair, yet it counts 2 in all rather than 2 per code unit.
        QTest::newRow("no GBK code: emoji counts 2") << "a😀b" << 4;
        QTest::newRow("no GBK code: korean counts 2") << "한" << 2;
        QTest::newRow("lone surrogate counts 2") << QString(QChar(0xD800)) + "a" << 3;
        // Ten two-byte characters reach 20 bytes.
        QTest::newRow("limit of a name: 10 chinese") << QString(10, QChar(0x5F20)) << 20;
    }
    void gbkByteLength()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(GbkByteLength(text), bytes);
    }

    void trimWhiteSpace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks") << "  a b  " << "a b";
        // Vertical tab and form feed are stripped along with tabs and line breaks.
        QTest::newRow("tabs and line breaks") << "\t\r\na\n\v\f" << "a";
        QTest::newRow("ideographic space") << "\u3000中\u3000" << "中";
        QTest::newRow("only white space") << " \t " << "";
        QTest::newRow("nothing to trim") << "abc" << "abc";
    }
    void trimWhiteSpace()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(TrimWhiteSpace(text), trimmed);
    }
};

QTEST_APPLESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
