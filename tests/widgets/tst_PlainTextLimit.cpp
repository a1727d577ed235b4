// The typing limit of multi-line edits: what goes past the limit is dropped where it came in.
#include "PlainTextLimit.h"

#include <QPlainTextEdit>
#include <QTest>

class PlainTextLimitTest : public QObject
{
    Q_OBJECT

private slots:
    void overflowDroppedAtCaret_data();
    void overflowDroppedAtCaret();
};

// Rows cover typing key by key and pasting in one insert; expectedCaret shows where the kept part
// ends.
void PlainTextLimitTest::overflowDroppedAtCaret_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("added");
    QTest::addColumn<bool>("typed");   // key by key, or pasted in one go
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");

    // Only two of the three keys fit, since 8 + 2 = 10, so z is dropped and the caret stays at 10.
    QTest::newRow("typed at the end") << "abcdefgh" << 8 << "xyz" << true << 10 << "abcdefghxy" << 10;
    // When the edit is already full, the key is dropped and the caret stays at 5.
    QTest::newRow("typed into a full edit") << "0123456789" << 5 << "Z" << true << 10 << "0123456789" << 5;
    QTest::newRow("pasted at the end") << "abcdefgh" << 8 << "xyz" << false << 10 << "abcdefghxy" << 10;
    // Pasting five characters at 4 into eight leaves room for two, so only XX lands between the
    // halves and the caret ends after them at 6.
    QTest::newRow("pasted in the middle") << "aaaabbbb" << 4 << "XXXXX" << false << 10 << "aaaaXXbbbb" << 6;
    QTest::newRow("pasted exactly up to the limit") << "abc" << 3 << "defg" << false << 7 << "abcdefg" << 7;
    // Each Chinese character counts as one toward the limit: 2 existing plus 2 kept makes 4, and
    // the third is dropped.
    QTest::newRow("Chinese counts one per character")
        << QStringLiteral("中文") << 2 << QStringLiteral("字字字") << false << 4
        << QStringLiteral("中文字字") << 4;
}

void PlainTextLimitTest::overflowDroppedAtCaret()
{
    QFETCH(QString, initial);
    QFETCH(int, caret);
    QFETCH(QString, added);
    QFETCH(bool, typed);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);

    QPlainTextEdit edit;
    edit.setPlainText(initial);
    // The limit is installed after setPlainText; every initial text in the rows is already within
    // it.
    LimitPlainTextLength(&edit, maxLength);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(caret);
    // textCursor returns a copy, so the moved cursor must be set back on the edit before the caret
    // actually moves.
    edit.setTextCursor(cursor);

    // keyClicks sends one key event per character, whereas insertPlainText inserts the whole
    // string as a single edit.
    if (typed)
        QTest::keyClicks(&edit, added);
    else
        edit.insertPlainText(added);

    QCOMPARE(edit.toPlainText(), expected);
    QCOMPARE(edit.textCursor().position(), expectedCaret);
}

QTEST_MAIN(PlainTextLimitTest)
#include "tst_PlainTextLimit.moc"
