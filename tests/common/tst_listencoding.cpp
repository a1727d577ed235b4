/*
 * Qt Test cases for two list text formats: an online list where each user name is followed by a
 * comma, and a notice list of "date,name,title" entries, each closed by "/#". The Build functions
 * turn a list into text under a length limit and keep only whole items. The Parse functions read
 * text back and accept text that was cut off or is malformed. rowsOf flattens parsed notices into
 * "date|name|title" strings, so a data row can give the expected result as plain text.
 */
#include "ListEncoding.h"

#include <QtTest>

// Rows as "date|name|title", so a table cell shows a whole parse result.
static QStringList rowsOf(const QList<NoticeListEntry> &entries)
{
    QStringList rows;
    for (const NoticeListEntry &e : entries)
        rows << e.date + '|' + e.userName + '|' + e.title;
    return rows;
}

class TestListEncoding : public QObject
{
    Q_OBJECT

private slots:
    void buildOnlineList_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("list");
        QTest::newRow("two") << QStringList{"alice", "bob"} << "alice,bob,";
        QTest::newRow("one") << QStringList{"alice"} << "alice,";
        QTest::newRow("none") << QStringList{} << "";
        // Empty names are left out rather than written as a bare comma.
        QTest::newRow("unnamed connection skipped") << QStringList{"", "bob", ""} << "bob,";
        QTest::newRow("chinese") << QStringList{"张三", "李四"} << "张三,李四,";
    }
    void buildOnlineList()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, list);
        QCOMPARE(BuildOnlineList(names), list);
    }

    void parseOnlineList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two") << "alice,bob," << QStringList{"alice", "bob"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("no comma at all") << "alice" << QStringList{};
        // A name counts only when a comma follows it, so a tail without one, as left by a cut, is
        // dropped.
        QTest::newRow("text after the last comma ignored") << "alice,bob" << QStringList{"alice"};
        QTest::newRow("empty pieces skipped") << ",,alice,,bob,," << QStringList{"alice", "bob"};
        // Besides the space and the tab, the ideographic space U+3000 is trimmed too.
        QTest::newRow("pieces trimmed") << " alice ,\tbob\u3000," << QStringList{"alice", "bob"};
        QTest::newRow("blank piece skipped") << "  ,alice," << QStringList{"alice"};
        QTest::newRow("inner blank kept") << "bob smith," << QStringList{"bob smith"};
        QTest::newRow("chinese") << "张三,李四," << QStringList{"张三", "李四"};
    }
    void parseOnlineList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(ParseOnlineList(text), names);
    }

    void onlineListKeepsWholeNamesWhenTooLong()
    {
        // "alice,bob," is exactly 10 characters, so it fits a limit of 10; with a limit of 9,
        // "bob," would end at character 10, so only "alice," stays.
        QCOMPARE(BuildOnlineList({"alice", "bob", "carol"}, 10), QStringLiteral("alice,bob,"));
        QCOMPARE(BuildOnlineList({"alice", "bob", "carol"}, 9), QStringLiteral("alice,"));
        QStringList many;
        for (int i = 0; i < 300; ++i)
            many << QStringLiteral("user%1").arg(i, 15, 10, QLatin1Char('0')); // 19 characters
        const QString list = BuildOnlineList(many);
        QVERIFY(list.size() <= 4999);
        // 249 × 20 = 4980 fits within 4999, but 250 × 20 = 5000 does not, so the default limit
        // keeps the first 249 names.
        QCOMPARE(ParseOnlineList(list), many.mid(0, 249));
    }

    void parseNoticeList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one") << "2011-01-15,alice,Hello/#" << QStringList{"2011-01-15|alice|Hello"};
        QTest::newRow("title with commas")
            << "2011-01-15,alice,Hi, all/#2011-01-16,bob,News/#"
            << QStringList{"2011-01-15|alice|Hi, all", "2011-01-16|bob|News"};
        // Only "/#" ends an entry, so a single slash stays in the title.
        QTest::newRow("title with slash") << "2011-01-15,alice,a/b/#" << QStringList{"2011-01-15|alice|a/b"};
        QTest::newRow("cut in the title: row without title")
            << "2011-01-15,alice,Hello/#2011-01-16,bob,Ne"
            << QStringList{"2011-01-15|alice|Hello", "2011-01-16|bob|"};
        QTest::newRow("cut in the name: date only") << "2011-01-15,ali" << QStringList{"2011-01-15||"};
        // An incomplete date gives no entry at all.
        QTest::newRow("cut in the date: nothing") << "2011-01-1" << QStringList{};
        QTest::newRow("empty title") << "2011-01-15,alice,/#" << QStringList{"2011-01-15|alice|"};
        QTest::newRow("trailing text after last entry")
            << "2011-01-15,alice,Hi/#junk" << QStringList{"2011-01-15|alice|Hi"};
        QTest::newRow("empty date writes into the previous row")
            << "2011-01-15,alice,Hi/#,bob,News/#" << QStringList{"2011-01-15|bob|News"};
        QTest::newRow("empty date with no previous row") << ",bob,News/#" << QStringList{};
        // Only the first two ASCII commas split an entry, so the full-width comma stays in the
        // title.
        QTest::newRow("chinese") << "2011-01-15,张三,公告，标题/#" << QStringList{"2011-01-15|张三|公告，标题"};
    }
    void parseNoticeList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        QCOMPARE(rowsOf(ParseNoticeList(text)), rows);
    }

    void noticeListRoundTrips()
    {
        const QList<NoticeListEntry> entries = {
            {"2011-01-15", "alice", "Hello"},
            {"2011-01-16", "张三", "周末, 聚餐"},
            {"2024-12-31", "bob smith", "a,b,,c"},
        };
        const QString text = BuildNoticeList(entries);
        // The titles keep their commas because only the first two commas split an entry.
        QCOMPARE(text, QStringLiteral("2011-01-15,alice,Hello/#2011-01-16,张三,周末, 聚餐/#2024-12-31,bob smith,a,b,,c/#"));
        QCOMPARE(ParseNoticeList(text), entries);
        QCOMPARE(BuildNoticeList({}), QString());
    }

    void noticeListKeepsWholeEntriesWhenTooLong()
    {
        QList<NoticeListEntry> entries;
        for (int i = 0; i < 40; ++i)
            entries.append({"2011-01-15", QStringLiteral("user%1").arg(i), QString(150, QLatin1Char('t'))});
        const QString text = BuildNoticeList(entries);
        QVERIFY(text.size() <= 4999);
        QVERIFY(text.endsWith(QStringLiteral("/#")));
        const QList<NoticeListEntry> parsed = ParseNoticeList(text);
        QVERIFY(!parsed.isEmpty());
        // The parsed entries are a prefix of the input, so whole entries were kept in their order.
        QCOMPARE(parsed, entries.mid(0, parsed.size()));
        // With a limit of -1 nothing is dropped: each entry takes 10 + 1 + 5 + 1 + 150 + 2 = 169
        // characters, and names user10 to user39 add one more each, which gives 40 × 169 + 30 =
        // 6790.
        QCOMPARE(BuildNoticeList(entries, -1).size(), 40 * (10 + 1 + 5 + 1 + 150 + 2) + 30);
    }
};

QTEST_APPLESS_MAIN(TestListEncoding)
#include "tst_listencoding.moc"
