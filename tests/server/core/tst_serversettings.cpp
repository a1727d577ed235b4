// The settings model: the administrator's section, the filter lists and the address file.

#include "CServerSettings.h"
#include "CIniFile.h"
#include "ScratchDir.h"

#include <QtTest>

namespace {
// The path is relative to the working directory. Each test creates its ScratchDir before using it.
const QString kUsersIni = QStringLiteral("ini/s_users.ini");
// The administrator name also serves as the section name in the users file.
const QString kAdmin = QStringLiteral("admin");
}

class TestServerSettings : public QObject
{
    Q_OBJECT

private slots:
    void firstUseWritesTheDefaults();
    void presentSectionIsReadKeyByKey();
    void filtersLoadInFileOrder();
    void filterSave_data();
    void filterSave();
    void unchangedFilterLeavesSectionUntouched();
    void noticeChoiceAndSystemSettings();
    void addressFile_data();
    void addressFile();
};

void TestServerSettings::firstUseWritesTheDefaults()
{
    ScratchDir scratch;
    // There is no file yet, so loading the section writes the first-use defaults to disk as well
    // as into memory.
    CServerSettings settings(kAdmin);
    settings.LoadAdminSection();
    CIniFile ini(kUsersIni);
    QCOMPARE(ini.ReadString(kAdmin, QStringLiteral("FontName")), QStringLiteral("宋体"));
    QCOMPARE(ini.ReadString(kAdmin, QStringLiteral("FontSize")), QStringLiteral("10"));
    for (const char *key : {"IsBold", "IsItalic", "IsUnderline"})
        QCOMPARE(ini.ReadString(kAdmin, QString::fromLatin1(key)), QStringLiteral("0"));
    // FontColor defaults to 255 and reads back as the unsigned 255 in AdminFont.
    QCOMPARE(ini.ReadInt(kAdmin, QStringLiteral("FontColor")), 255);
    for (const char *key : {"IsCloseExit", "IsCanRegister", "IsAdminNotice"})
        QCOMPARE(ini.ReadInt(kAdmin, QString::fromLatin1(key)), 1);
    // NoticeUser defaults to the administrator's own name.
    QCOMPARE(ini.ReadString(kAdmin, QStringLiteral("NoticeUser")), kAdmin);
    QCOMPARE(settings.AdminFont().color, 255u);
    QVERIFY(settings.IsCanRegister());
    QCOMPARE(settings.NoticeUser(), kAdmin);
}

void TestServerSettings::presentSectionIsReadKeyByKey()
{
    ScratchDir scratch;
    // Another letter case names the same section; a lost key reads 0, not its first-use value.
    scratch.writeText(kUsersIni, QStringLiteral("[ADMIN]\nFontName=黑体\nFontSize=14\nIsBold=1\n"
                                                "FontColor=65280\nNoticeUser=bob\n"));
    CServerSettings settings(kAdmin);
    settings.LoadAdminSection();
    QCOMPARE(settings.AdminFont().faceName, QStringLiteral("黑体"));
    QCOMPARE(settings.AdminFont().pointSize, 14);
    QVERIFY(settings.AdminFont().bold);
    QCOMPARE(settings.AdminFont().color, 65280u);
    // IsCloseExit, IsCanRegister and IsAdminNotice are absent from this file.
    QCOMPARE(settings.IsCloseExit(), 0);
    QVERIFY(!settings.IsCanRegister());
    QVERIFY(!settings.IsAdminNotice());
    QCOMPARE(settings.NoticeUser(), QStringLiteral("bob"));
    // Missing keys of a section that is already present are not written back.
    QVERIFY(!scratch.readText(kUsersIni).contains(QStringLiteral("IsCloseExit")));
}

void TestServerSettings::filtersLoadInFileOrder()
{
    ScratchDir scratch;
    // The keys come in the order 7 then 2. Values are joined in file order, not key order, each
    // followed by a semicolon.
    scratch.writeText(kUsersIni, QStringLiteral("[Filter]\n7=abc\n2=xyz\n[FilterPerson]\n1=坏\n"));
    CServerSettings settings(kAdmin);
    settings.LoadFilters();
    QCOMPARE(settings.PublicFilter(), QStringLiteral("abc;xyz;"));
    QCOMPARE(settings.PrivateFilter(), QStringLiteral("坏;"));
    // Loading sets the pending copies equal to the live ones.
    QCOMPARE(settings.PendingPublicFilter(), settings.PublicFilter());
    QCOMPARE(settings.PendingPrivateFilter(), settings.PrivateFilter());
}

void TestServerSettings::filterSave_data()
{
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QStringList>("stored");
    // The text is split on semicolons. Empty pieces are skipped and text after the last semicolon
    // is dropped, so abc;;x;tail stores abc and x.
    QTest::newRow("empty piece and tail") << "abc;;x;tail" << QStringList{"abc", "x"};
    // 200 characters is the longest piece that is kept. A piece of 201 characters is skipped.
    QTest::newRow("201 characters skipped") << QString(201, 'a') + ";b;" << QStringList{"b"};
    QTest::newRow("200 characters stored") << QString(200, 'a') + ";" << QStringList{QString(200, 'a')};
    QTest::newRow("chinese") << "坏蛋;笨;" << QStringList{"坏蛋", "笨"};
    // An empty pending filter clears the section.
    QTest::newRow("everything removed") << "" << QStringList{};
}

void TestServerSettings::filterSave()
{
    QFETCH(QString, pending);
    QFETCH(QStringList, stored);
    ScratchDir scratch;
    scratch.writeText(kUsersIni, QStringLiteral("[Filter]\n1=old\n2=older\n[FilterPerson]\n1=keep\n"));
    CServerSettings settings(kAdmin);
    settings.LoadFilters();
    settings.SetPendingPublicFilter(pending);
    settings.SaveFilters();
    // The live filter takes the pending text as given, even though the file holds only the pieces
    // that were kept.
    QCOMPARE(settings.PublicFilter(), pending);
    QCOMPARE(settings.PendingPublicFilter(), pending);
    CIniFile ini(kUsersIni);
    QStringList keys;
    QStringList values;
    ini.ReadSection(QStringLiteral("Filter"), keys, values);
    QCOMPARE(values, stored);
    QStringList numbers;
    // Stored keys are renumbered from 1 in order, replacing the old keys 1 and 2.
    for (int i = 1; i <= stored.size(); ++i)
        numbers.append(QString::number(i));
    QCOMPARE(keys, numbers);
    // Saving the public list leaves FilterPerson unchanged.
    ini.ReadSection(QStringLiteral("FilterPerson"), keys, values);
    QCOMPARE(values, QStringList{QStringLiteral("keep")});
}

void TestServerSettings::unchangedFilterLeavesSectionUntouched()
{
    ScratchDir scratch;
    scratch.writeText(kUsersIni, QStringLiteral("[Filter]\n1=abc\n"));
    CServerSettings settings(kAdmin);
    settings.LoadFilters();
    // The file is changed after loading. Saving a pending filter equal to the loaded one must not
    // rewrite the file, so the hand edit survives.
    const QString edited = QStringLiteral("[Filter]\n1=abc\n5=edited by hand\n");
    scratch.writeText(kUsersIni, edited);
    settings.SetPendingPublicFilter(QStringLiteral("abc;"));
    settings.SaveFilters();
    QCOMPARE(scratch.readText(kUsersIni), edited);
}

void TestServerSettings::noticeChoiceAndSystemSettings()
{
    ScratchDir scratch;
    CServerSettings settings(kAdmin);
    settings.LoadAdminSection();
    // These two writes change the file but not the values in memory.
    settings.WriteNoticeChoice(false, QStringLiteral("bob"));
    settings.WriteSystemSettings(0, false);
    QVERIFY(settings.IsCanRegister());   // taken only when re-read
    settings.ReloadSheetKeys();
    QCOMPARE(settings.NoticeUser(), QStringLiteral("bob"));
    QVERIFY(!settings.IsAdminNotice());
    // WriteSystemSettings(0, false) stored 0 for IsCloseExit.
    QCOMPARE(settings.IsCloseExit(), 0);
    QVERIFY(!settings.IsCanRegister());
    // With the administrator choice the given name is ignored, and NoticeUser becomes the
    // administrator.
    settings.WriteNoticeChoice(true, QStringLiteral("ignored"));
    settings.ReloadSheetKeys();
    QCOMPARE(settings.NoticeUser(), kAdmin);
    QVERIFY(settings.IsAdminNotice());
}

void TestServerSettings::addressFile_data()
{
    QTest::addColumn<QString>("fileText");   // empty: no file
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::newRow("absent") << "" << "127.0.0.1" << 2256;
    QTest::newRow("present") << "[IPADDRESS]\nip=192.168.1.20\nport=3000\n" << "192.168.1.20" << 3000;
    QTest::newRow("malformed address") << "[IPADDRESS]\nip=bogus\nport=x\n" << "255.255.255.255" << 0;
}

void TestServerSettings::addressFile()
{
    QFETCH(QString, fileText);
    QFETCH(QString, address);
    QFETCH(int, port);
    ScratchDir scratch;
    if (!fileText.isEmpty())
        scratch.writeText(QStringLiteral("ini/s_ip.ini"), fileText);
    CServerSettings settings(kAdmin);
    settings.LoadNetwork();
    QCOMPARE(settings.ListenAddress().toString(), address);
    QCOMPARE(settings.ListenPort(), port);
    CIniFile ini(QStringLiteral("ini/s_ip.ini"));
    // The written defaults are checked only when the file was missing.
    if (fileText.isEmpty()) {
        QCOMPARE(ini.ReadString(QStringLiteral("IPADDRESS"), QStringLiteral("ip")), QStringLiteral("127.0.0.1"));
        QCOMPARE(ini.ReadString(QStringLiteral("IPADDRESS"), QStringLiteral("port")), QStringLiteral("0"));
    }
    // SaveNetwork writes both values to the same file, read back here through the same CIniFile.
    settings.SaveNetwork(QHostAddress(QStringLiteral("10.1.2.3")), 4567);
    QCOMPARE(ini.ReadString(QStringLiteral("IPADDRESS"), QStringLiteral("ip")), QStringLiteral("10.1.2.3"));
    QCOMPARE(ini.ReadInt(QStringLiteral("IPADDRESS"), QStringLiteral("port")), 4567);
}

QTEST_GUILESS_MAIN(TestServerSettings)
#include "tst_serversettings.moc"
