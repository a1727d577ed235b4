/*
 * Qt Test cases that fix how CIniFile reads and writes an INI file on disk: what gets stored, how
 * section and key names match, how much of a value a read returns, and which parts of the file a
 * write leaves alone. Each case gets its own file from newFile, inside one temporary directory
 * created once per run, so no case sees another case's data. Most cases write through one object,
 * read back through it or through a second object on the same path, and then compare the raw UTF-8
 * bytes through contentOf. Each data-driven pair has a _data slot that fills a table and a slot
 * that QFETCHes each row.
 */
#include "CIniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

class TestCIniFile : public QObject
{
    Q_OBJECT

private:
    // The directory lives as long as the test object, so every file goes away when the run ends;
    // initTestCase stops the run if the directory could not be made.
    QTemporaryDir m_dir;
    // It is incremented before use, so the first file is s_users1.ini and no two cases share a
    // path.
    int m_counter = 0;

    // A fresh path for each case, optionally with content (UTF-8).
    QString newFile(const QByteArray &content = QByteArray())
    {
        const QString path = m_dir.filePath(QStringLiteral("s_users%1.ini").arg(++m_counter));
        // The default argument is a null QByteArray, so no file is created and the case starts
        // from a path that does not exist yet.
        if (!content.isNull()) {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(content);
        }
        return path;
    }

    static QByteArray contentOf(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as an empty array, so a missing file compares equal
        // to an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void writeThenRead_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("ascii") << "IPADDRESS" << "ip" << "127.0.0.1";
        QTest::newRow("chinese section and value") << "张三" << "FontName" << "微软雅黑";
        QTest::newRow("equals sign in value") << "Filter" << "1" << "a=b";
        QTest::newRow("semicolon in value") << "Filter" << "2" << "x;y";
        QTest::newRow("empty value") << "admin" << "NoticeUser" << "";
        // The value is 259 copies of U+5B57, the same length that readsAreCutTo259Characters shows
        // a read returns whole.
        QTest::newRow("259 characters") << "admin" << "NoticeUser" << QString(259, QChar(0x5B57));
    }
    void writeThenRead()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        CIniFile writer(newFile());
        writer.WriteString(section, key, value);
        // The reader is a separate object on the same path, so the value has to come from the file
        // and not from state held by the writer.
        const CIniFile reader(writer.Path()); // a second object sees the write
        QCOMPARE(reader.ReadString(section, key), value);
        QCOMPARE(reader.SectionExists(section), true);
        // The raw bytes are searched for the value's UTF-8 form, so non-ASCII text must be stored
        // in that encoding.
        QVERIFY(contentOf(writer.Path()).contains(value.toUtf8()));
    }

    void namesMatchWithoutRegardToCase()
    {
        CIniFile ini(newFile());
        ini.WriteString(QStringLiteral("Admin"), QStringLiteral("FontName"), QStringLiteral("宋体"));
        // This write differs from the one above only in the case of the section and key names, so
        // it has to replace the first line rather than add a section.
        ini.WriteString(QStringLiteral("ADMIN"), QStringLiteral("fontname"), QStringLiteral("黑体"));
        QCOMPARE(ini.ReadString(QStringLiteral("admin"), QStringLiteral("FONTNAME")), QStringLiteral("黑体"));
        // The file keeps the spelling from the first write for both names and holds a single line;
        // only the value changed.
        QCOMPARE(contentOf(ini.Path()), QByteArray("[Admin]\nFontName=黑体\n"));
    }

    void missingFileReadsAsDefaults()
    {
        const CIniFile ini(m_dir.filePath(QStringLiteral("absent.ini")));
        QCOMPARE(ini.ReadString(QStringLiteral("a"), QStringLiteral("b")), QString());
        QCOMPARE(ini.ReadInt(QStringLiteral("a"), QStringLiteral("b")), 0);
        QVERIFY(!ini.SectionExists(QStringLiteral("a")));
        // The lists start out non-empty, so the check below shows that ReadSection clears them and
        // does not only append.
        QStringList keys{"stale"}, values{"stale"};
        QCOMPARE(ini.ReadSection(QStringLiteral("a"), keys, values), 0);
        QVERIFY(keys.isEmpty() && values.isEmpty());
    }

    void writeIntoMissingDirectoryIsLost()
    {
        const QString dir = m_dir.filePath(QStringLiteral("ini"));
        // The parent directory "ini" does not exist.
        CIniFile ini(dir + QStringLiteral("/s_ip.ini"));
        ini.WriteString(QStringLiteral("IPADDRESS"), QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
        ini.WriteInt(QStringLiteral("IPADDRESS"), QStringLiteral("port"), 0);
        // Neither write creates the directory, and both values are dropped, so nothing reads back.
        QVERIFY(!QFileInfo::exists(dir));
        QVERIFY(!ini.SectionExists(QStringLiteral("IPADDRESS")));
    }

    void readsAreCutTo259Characters()
    {
        CIniFile ini(newFile());
        // 250 'a' plus 50 copies of U+4E2D makes 300 characters; a read keeps the first 259, which
        // is all 250 'a' and 9 of the others.
        const QString longValue = QString(250, QLatin1Char('a')) + QString(50, QChar(0x4E2D));
        ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), longValue);
        QCOMPARE(ini.ReadString(QStringLiteral("s"), QStringLiteral("k")), longValue.left(259));
        QStringList keys, values;
        QCOMPARE(ini.ReadSection(QStringLiteral("s"), keys, values), 1);
        QCOMPARE(values.first(), longValue.left(257)); // "k=" and the value share the 259
    }

    void readInt_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "255" << 255;
        QTest::newRow("negative") << "-7" << -7;
        QTest::newRow("plus sign") << "+3" << 3;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("not a number") << "abc" << 0;
        // Parsing stops at the first non-digit, so "12abc" gives 12.
        QTest::newRow("leading digits") << "12abc" << 12;
        QTest::newRow("hex is not read") << "0x10" << 0;
        QTest::newRow("blanks around") << "  42  " << 42;
        // Values outside the int range are clamped to INT_MAX or INT_MIN instead of wrapping.
        QTest::newRow("too large") << "99999999999" << INT_MAX;
        QTest::newRow("too small") << "-99999999999" << INT_MIN;
    }
    void readInt()
    {
        QFETCH(QString, stored);
        QFETCH(int, value);
        CIniFile ini(newFile());
        ini.WriteString(QStringLiteral("admin"), QStringLiteral("FontColor"), stored);
        QCOMPARE(ini.ReadInt(QStringLiteral("admin"), QStringLiteral("FontColor")), value);
        // A key that is missing reads as 0.
        QCOMPARE(ini.ReadInt(QStringLiteral("admin"), QStringLiteral("Missing")), 0);
    }

    void writeIntRoundTrips()
    {
        CIniFile ini(newFile());
        ini.WriteInt(QStringLiteral("IPADDRESS"), QStringLiteral("port"), 2256);
        ini.WriteInt(QStringLiteral("admin"), QStringLiteral("FontColor"), 16711680);
        QCOMPARE(ini.ReadInt(QStringLiteral("IPADDRESS"), QStringLiteral("port")), 2256);
        // WriteInt stores the decimal text of the number, so ReadString returns its digits.
        QCOMPARE(ini.ReadString(QStringLiteral("admin"), QStringLiteral("FontColor")), QStringLiteral("16711680"));
    }

    // A write touches its own line only: other sections, comments, blank lines and order stay.
    void writeKeepsTheRestOfTheFile_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray before = "; settings\n[admin]\nFontName=宋体\nFontSize=10\n\n[Filter]\n1=abc\n";
        QTest::newRow("replace in place")
            << "admin" << "FontName" << QByteArray("; settings\n[admin]\nFontName=NEW\nFontSize=10\n\n[Filter]\n1=abc\n");
        // The new key goes right after FontSize, ahead of the blank line, so the blank still
        // separates the two sections.
        QTest::newRow("new key after the section's last key")
            << "admin" << "IsBold" << QByteArray("; settings\n[admin]\nFontName=宋体\nFontSize=10\nIsBold=NEW\n\n[Filter]\n1=abc\n");
        // "filter" matches [Filter] regardless of case, so the key is appended there and no new
        // section is made.
        QTest::newRow("new key in the last section")
            << "filter" << "2" << QByteArray("; settings\n[admin]\nFontName=宋体\nFontSize=10\n\n[Filter]\n1=abc\n2=NEW\n");
        // A section that is not found is appended at the end, and its header uses the caller's
        // spelling.
        QTest::newRow("new section at the end")
            << "张三" << "FontName" << QByteArray(before + "[张三]\nFontName=NEW\n");
    }
    void writeKeepsTheRestOfTheFile()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QByteArray, expected);
        CIniFile ini(newFile("; settings\n[admin]\nFontName=宋体\nFontSize=10\n\n[Filter]\n1=abc\n"));
        ini.WriteString(section, key, QStringLiteral("NEW"));
        QCOMPARE(contentOf(ini.Path()), expected);
    }

    void windowsLineEndsAndByteOrderMarkAreKept()
    {
        // The file starts with a UTF-8 byte order mark and uses \r\n; the read still finds the
        // section, and the rewrite keeps both the mark and the line ends.
        CIniFile ini(newFile("\xEF\xBB\xBF[IPADDRESS]\r\nip=10.0.0.1\r\nport=2256\r\n"));
        QCOMPARE(ini.ReadString(QStringLiteral("IPADDRESS"), QStringLiteral("ip")), QStringLiteral("10.0.0.1"));
        ini.WriteInt(QStringLiteral("IPADDRESS"), QStringLiteral("port"), 3000);
        QCOMPARE(contentOf(ini.Path()), QByteArray("\xEF\xBB\xBF[IPADDRESS]\r\nip=10.0.0.1\r\nport=3000\r\n"));
    }

    void readSectionGivesLinesInFileOrder()
    {
        // Inside [Filter], the comment and blank lines are skipped, " one " is trimmed, a line
        // without '=' gives an empty key with the whole line as its value, and only the first '='
        // splits; [FilterPerson] and [Other] do not count, which leaves 4 lines.
        const CIniFile ini(newFile("[FilterPerson]\n1=x\n[Filter]\n3=three\n; note\n1= one \n\nbare line\n2=a=b\n[Other]\n1=no\n"));
        QStringList keys, values;
        QCOMPARE(ini.ReadSection(QStringLiteral("FILTER"), keys, values), 4);
        QCOMPARE(keys, (QStringList{"3", "1", "", "2"}));
        QCOMPARE(values, (QStringList{"three", "one", "bare line", "a=b"}));
    }

    void sectionExistsNeedsAKey_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("with a key") << QByteArray("[Filter]\n1=a\n") << true;
        // A header followed straight by another header counts as absent, as does one followed only
        // by blank and comment lines.
        QTest::newRow("header only") << QByteArray("[Filter]\n[Other]\nk=v\n") << false;
        QTest::newRow("only blank and comment") << QByteArray("[Filter]\n\n; c\n") << false;
        // The name must match whole, so "Filters" does not match "Filter".
        QTest::newRow("other section") << QByteArray("[Filters]\n1=a\n") << false;
        // Blanks inside the brackets are trimmed before the names are compared.
        QTest::newRow("blanks around the name") << QByteArray("[ filter ]\n1=a\n") << true;
    }
    void sectionExistsNeedsAKey()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QCOMPARE(CIniFile(newFile(content)).SectionExists(QStringLiteral("Filter")), exists);
    }

    void deleteSectionKeepsTheOthers()
    {
        CIniFile ini(newFile("[admin]\nIsCloseExit=1\n[Filter]\n1=abc\n2=x\n\n[FilterPerson]\n1=p\n"));
        ini.DeleteSection(QStringLiteral("FILTER"));
        // The header, its keys and the blank line after them all go, and the neighbouring sections
        // are left as they were.
        QCOMPARE(contentOf(ini.Path()), QByteArray("[admin]\nIsCloseExit=1\n[FilterPerson]\n1=p\n"));
        QVERIFY(!ini.SectionExists(QStringLiteral("Filter")));
        ini.DeleteSection(QStringLiteral("Filter")); // nothing left to delete: nothing changes
        QCOMPARE(contentOf(ini.Path()), QByteArray("[admin]\nIsCloseExit=1\n[FilterPerson]\n1=p\n"));
        // A deleted section can be written again, and it comes back.
        ini.WriteString(QStringLiteral("Filter"), QStringLiteral("1"), QStringLiteral("新"));
        QCOMPARE(ini.ReadString(QStringLiteral("Filter"), QStringLiteral("1")), QStringLiteral("新"));
    }

    // A value cannot break out of its line to forge another key or section.
    void lineBreaksInValuesStayInTheirLine()
    {
        CIniFile ini(newFile());
        // The value holds both "\r\n" and "\n" breaks.
        ini.WriteString(QStringLiteral("Filter"), QStringLiteral("1"), QStringLiteral("bad\r\n[admin]\nIsCanRegister=0"));
        QVERIFY(!ini.SectionExists(QStringLiteral("admin")));
        QStringList keys, values;
        QCOMPARE(ini.ReadSection(QStringLiteral("Filter"), keys, values), 1);
        // Each break, including the two-character "\r\n", turns into one space, so the text stays
        // inside the one value.
        QCOMPARE(values.first(), QStringLiteral("bad [admin] IsCanRegister=0"));
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating an application object; these cases need only
// QObject and file I/O.
QTEST_APPLESS_MAIN(TestCIniFile)
#include "tst_cinifile.moc"
