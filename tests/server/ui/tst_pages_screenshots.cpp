// Not a check: takes the pictures of the six administration pages for docs/screenshots, with a
// populated scratch database. Runs only when BRELLOW_PAGES_SCREENSHOTS names the output folder and
// a real display (Xvfb) is there; ImageMagick's import grabs the screen.
//   Xvfb :98 -screen 0 1280x900x24 &
//   DISPLAY=:98 BRELLOW_PAGES_SCREENSHOTS=$PWD/docs/screenshots
//       build/tests/server_ui_tst_pages_screenshots -platform xcb
#include "ServerFixture.h"

#include "CNoVerticalListCtrl.h"
#include "CjkFonts.h"
#include "CIniFile.h"
#include "pages/CDunmoorSettingsSheet.h"
#include "pages/CNoticeFormPage.h"
#include "pages/CUserFormPage.h"

#include <QProcess>
#include <QtTest>

class TestPagesScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void takeEveryPage();

private:
    void populate(ServerFixture &server);
};

// Five accounts each get a login record and a notice, then an administrator notice detail and ini
// settings are written, and LoadSettings makes the core read that ini before the sheet is built.
void TestPagesScreenshots::populate(ServerFixture &server)
{
    struct Account {
        const char *name, *ip, *loginDate, *noticeDate, *title, *text;
    };
    // 赵六 has an empty address, dates and notice, so it is written with empty strings.
    const Account accounts[] = {
        {"张三", "192.168.1.23", "2026-12-14", "2026-12-10", "周末聚餐通知",
         "本周六晚上六点，老地方聚餐，请大家准时到达。"},
        {"李四", "192.168.1.31", "2026-12-15", "2026-12-12", "服务器维护公告",
         "周日凌晨两点到四点服务器维护，期间无法登录。"},
        {"wangwu", "192.168.1.40", "2026-12-13", "2026-12-11", "Lost & found: 蓝色雨伞",
         "在三楼会议室捡到一把蓝色雨伞。"},
        {"赵六", "", "", "", "", ""},
        {"alice", "192.168.1.52", "2026-12-15", "2026-12-15", "新年活动报名",
         "新年联欢会节目报名截止到本月二十日。"},
    };
    for (const Account &account : accounts) {
        const QString name = QString::fromUtf8(account.name);
        QVERIFY(server.addUser(name, QStringLiteral("secret1")));
        QVERIFY(server.run(UserStatements::RecordLogin,
                           {QString::fromUtf8(account.ip), QString::fromUtf8(account.loginDate), name}));
        QVERIFY(server.run(UserStatements::UpdateNoticeByName,
                           {QString::fromUtf8(account.noticeDate), QString::fromUtf8(account.title),
                            QString::fromUtf8(account.text), name}));
    }
    QVERIFY(server.run(UserStatements::UpdateNoticeDetailByName,
                       {QStringLiteral("欢迎来到Brellow局域网聊天室！请文明发言。"),
                        ServerFixture::adminName()}));
    // Values written to ini/s_users.ini reach the core only through the LoadSettings call below.
    CIniFile ini(QStringLiteral("ini/s_users.ini"));
    ini.WriteInt(ServerFixture::adminName(), QStringLiteral("IsAdminNotice"), 0);
    ini.WriteString(ServerFixture::adminName(), QStringLiteral("NoticeUser"), QStringLiteral("李四"));
    ini.WriteString(QStringLiteral("Filter"), QStringLiteral("1"), QStringLiteral("傻瓜"));
    ini.WriteString(QStringLiteral("Filter"), QStringLiteral("2"), QStringLiteral("笨蛋"));
    ini.WriteString(QStringLiteral("FilterPerson"), QStringLiteral("1"), QStringLiteral("广告"));
    server.core->LoadSettings();
}

void TestPagesScreenshots::takeEveryPage()
{
    const QString outDir = qEnvironmentVariable("BRELLOW_PAGES_SCREENSHOTS");
    // Pictures are grabbed from the screen, so the test skips when the folder variable is empty or
    // the offscreen platform is in use.
    if (outDir.isEmpty() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("pictures only on request, on a real display");
    InstallCjkFontSubstitutions();

    ServerFixture server;
    QVERIFY(server.start());
    populate(server);

    CDunmoorSettingsSheet sheet(*server.core);
    sheet.SetStartPage(CDunmoorSettingsSheet::kSystemNoticePage);
    // A fixed position keeps the window inside the screen area that is cropped.
    sheet.move(40, 40);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));

    // Indexed by page number up to GetPageCount, so it needs a file name for every page the sheet
    // reports.
    const char *const files[] = {"pages-1-system-notice.png", "pages-2-notices.png",
                                 "pages-3-users.png", "pages-4-filter.png",
                                 "pages-5-password.png", "pages-6-settings.png"};
    for (int page = 0; page < sheet.GetPageCount(); ++page) {
        sheet.SetActivePage(page);
        // Row 1 on the notice page and row 0 on the user page are selected so each picture shows a
        // selection.
        if (page == CDunmoorSettingsSheet::kNoticePage)
            sheet.NoticePage()->List()->topLevelItem(1)->setSelected(true);
        if (page == CDunmoorSettingsSheet::kUserPage)
            sheet.UserPage()->List()->topLevelItem(0)->setSelected(true);
        QTest::qWait(300);   // let the window system show the new page before grabbing it
        // The crop is WxH+X+Y from the frame geometry, title bar included; a 600x500 frame at
        // 40,40 gives 600x500+40+40.
        const QRect frame = sheet.frameGeometry();
        const QString crop = QStringLiteral("%1x%2+%3+%4")
                                 .arg(frame.width()).arg(frame.height())
                                 .arg(frame.x()).arg(frame.y());
        // Each grab must exit with 0, or the test fails on that page.
        QCOMPARE(QProcess::execute(QStringLiteral("import"),
                                   {QStringLiteral("-window"), QStringLiteral("root"),
                                    QStringLiteral("-crop"), crop,
                                    outDir + QLatin1Char('/') + QLatin1String(files[page])}),
                 0);
    }
    sheet.reject();
}

QTEST_MAIN(TestPagesScreenshots)
#include "tst_pages_screenshots.moc"
