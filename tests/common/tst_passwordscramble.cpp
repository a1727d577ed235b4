/*
 * Qt Test cases for ScramblePassword and UnscramblePassword, the pair that turns a typed password
 * into the form sent on the wire and back again. Fixed pairs pin the exact wire text in both
 * directions. Other cases check the 19-unit limit, check that the wire form fits PacketInfo's
 * password field whole, and check that every length up to 19 round-trips.
 */
#include "PacketInfo.h"
#include "PasswordScramble.h"

#include <QtTest>

class TestPasswordScramble : public QObject
{
    Q_OBJECT

private slots:
    // Known wire forms, checked in both directions.
    void wireForms_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("restored");
        QTest::newRow("even") << "abcd" << "DBCA" << "abcd";
        QTest::newRow("odd") << "abcde" << "ECDBA" << "abcde";
        QTest::newRow("one character") << "a" << "A" << "a";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("digits and case") << "A1b2" << "21Ba" << "A1b2";
        // Blanks at both ends, including "\r\n", are trimmed before scrambling, so the restored
        // text does not have them.
        QTest::newRow("blanks at both ends") << " \tabcd\r\n " << "DBCA" << "abcd";
        // The ideographic space U+3000 is trimmed like an ASCII blank.
        QTest::newRow("ideographic space") << QStringLiteral("\u3000ab\u3000") << "BA" << "ab";
        QTest::newRow("only blanks") << "   " << "" << "";
        QTest::newRow("inner blank kept") << "a b" << "B A" << "a b";
        // Chinese characters keep their value and only change position.
        QTest::newRow("chinese unchanged") << QStringLiteral("密码ab") << QStringLiteral("B码A密")
                                           << QStringLiteral("密码ab");
    }
    void wireForms()
    {
        QFETCH(QString, typed);
        QFETCH(QString, wire);
        QFETCH(QString, restored);
        QCOMPARE(ScramblePassword(typed), wire);
        QCOMPARE(UnscramblePassword(wire), restored);
    }

    // Only 19 units travel; both directions agree on which 19.
    void workingLimit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("restored");
        const QString nineteen = QStringLiteral("abcdefghijKLMNOPQ12");
        QTest::newRow("19 fits") << nineteen << nineteen;
        QTest::newRow("20 cut") << nineteen + "Z" << nineteen;
        QTest::newRow("19 after trimming") << "  " + nineteen + "  " << nineteen;
        // 18 'a' plus " b" makes 20; the cut to 19 leaves a trailing blank, which is then trimmed,
        // so 18 'a' come back.
        QTest::newRow("cut exposes a blank") << QString(18, 'a') + " b" << QString(18, 'a');
        // A Chinese character counts as one unit, the same as an ASCII letter.
        QTest::newRow("chinese 20") << QString(20, QChar(0x5BC6)) << QString(19, QChar(0x5BC6));
    }
    void workingLimit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, restored);
        const QString wire = ScramblePassword(typed);
        QVERIFY(wire.size() <= 19);
        QCOMPARE(UnscramblePassword(wire), restored);
        // The scrambled form survives the record's password field whole.
        PacketInfo p;
        p.setPassword(wire);
        // The password field holds 19 units plus its NUL, so a wire form of at most 19 units comes
        // back unchanged.
        QCOMPARE(p.password(), wire);
        QCOMPARE(UnscramblePassword(p.password()), restored);
    }

    void everyLengthRoundTrips()
    {
        const QString pool = QStringLiteral("aB3中Zq-9文x");
        for (int n = 0; n <= 19; ++n) {
            QString typed;
            for (int i = 0; i < n; ++i)
                typed += pool.at((i * 7) % pool.size());
            QCOMPARE(UnscramblePassword(ScramblePassword(typed)), typed);
        }
    }
};

QTEST_APPLESS_MAIN(TestPasswordScramble)
#include "tst_passwordscramble.moc"
