// The administration sheet's own OK and Cancel, with the system notice, message filter and system
// settings pages: what is written on OK and only for pages shown, what Cancel leaves alone, and
// what reaches the clients once the main window applies the results.
#include "MessageBoxRecorder.h"
#include "ServerFixture.h"

#include "CBalloonTip.h"
#include "CIniFile.h"
#include "CNoVerticalListCtrl.h"
#include "pages/CDunmoorSettingsSheet.h"
#include "pages/CMsgFilterFormPage.h"
#include "pages/CNoticeFormPage.h"
#include "pages/CSysSetFormPage.h"
#include "pages/CSystemNoticeFormPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

using namespace Dunmoor;

namespace {

// Relative path of the users ini file: the same string opens it through CIniFile and reads its raw
// text from the scratch directory, so tests can compare the file text before and after.
const QString kUsersIni = QStringLiteral("ini/s_users.ini");

// The focus leaving an edit, as when the administrator clicks elsewhere.
void LeaveEdit(QWidget *edit)
{
    // sendEvent delivers the event at once without the edit ever having focus, so focus-out
    // handlers run on an edit the test never focused.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(edit, &focusOut);
}

} // namespace

// Every slot runs against a fresh server core, message box recorder and sheet made by init and
// destroyed by cleanup.
class TestPagesSheet : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pageOrderAndCommands();
    void systemNoticePageLoads_data();
    void systemNoticePageLoads();
    void radioSetsEnabling();
    void userChosenWithoutNameKeepsSheetOpen();
    void adminNoticeSavedOnOk();
    void adminNoticeLengthBalloon_data();
    void adminNoticeLengthBalloon();
    void otherNoticeUserSendsSystemNoticeOnce_data();
    void otherNoticeUserSendsSystemNoticeOnce();
    void systemNoticePageFollowsLiveNotice();
    void onlyShownPagesWriteOnOk_data();
    void onlyShownPagesWriteOnOk();
    void forbidRegistration();
    void filterTextStoredKeyByKey();
    void cancelChangesNothing();
    void databaseMissing_data();
    void databaseMissing();

private:
    void open(int page)
    {
        // The start page is set before show, so only that page is shown and reported by
        // ShownPages.
        m_sheet->SetStartPage(page);
        m_sheet->show();
    }
    template <typename T> T *control(QWidget *page, const char *id)
    {
        T *widget = page->findChild<T *>(QString::fromLatin1(id));
        // qFatal stops the whole run, so a renamed control fails loudly instead of being
        // dereferenced as null.
        if (!widget)
            qFatal("no control %s", id);
        return widget;
    }
    // OK as the main window runs it: the sheet's OK, then the results applied when it closed.
    bool pressOk()
    {
        // A sheet still visible after accept means OK was refused; the results are then not
        // applied and false is returned.
        m_sheet->accept();
        if (m_sheet->isVisible())
            return false;
        // Results are applied only after the sheet has closed, in the same order as the main
        // window.
        m_server->core->ApplySheetResults();
        return true;
    }
    CIniFile ini() const { return CIniFile(kUsersIni); }
    QString admin() const { return ServerFixture::adminName(); }

    std::unique_ptr<ServerFixture> m_server;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<CDunmoorSettingsSheet> m_sheet;
};

void TestPagesSheet::init()
{
    m_server = std::make_unique<ServerFixture>();
    QVERIFY(m_server->start());
    // The recorder is installed before the sheet is built, so boxes raised while the sheet builds
    // or loads pages are recorded.
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_sheet = std::make_unique<CDunmoorSettingsSheet>(*m_server->core);
}

void TestPagesSheet::cleanup()
{
    // Clears any balloon left by a test, so the next test starts with CBalloonTip::Current() null.
    CBalloonTip::HideCurrent();
    // The sheet goes first because it was built on the server's core, and the recorder goes before
    // the server.
    m_sheet.reset();
    m_boxes.reset();
    m_server.reset();
}

void TestPagesSheet::pageOrderAndCommands()
{
    QCOMPARE(m_sheet->windowTitle(), QStringLiteral("服务器端管理"));
    const QStringList names{"系统公告", "公告管理", "用户管理", "信息过滤", "密码修改", "系统设置"};
    const QList<int> commands{32800, 32776, 32778, 32798, 32777, 32796};
    QCOMPARE(m_sheet->GetPageCount(), names.size());
    for (int index = 0; index < names.size(); ++index) {
        QCOMPARE(m_sheet->GetPageName(index), names[index]);
        // Each command id in the list maps to the page at the same index; an id outside the list
        // gives -1.
        QCOMPARE(CDunmoorSettingsSheet::PageForCommand(commands[index]), index);
    }
    QCOMPARE(CDunmoorSettingsSheet::PageForCommand(32774), -1);

    open(CDunmoorSettingsSheet::kMsgFilterPage);
    QCOMPARE(m_sheet->GetActiveIndex(), int(CDunmoorSettingsSheet::kMsgFilterPage));
    // Opening at a start page shows only that page.
    QCOMPARE(m_sheet->ShownPages(), QList<int>{CDunmoorSettingsSheet::kMsgFilterPage});
    m_sheet->reject();
}

void TestPagesSheet::systemNoticePageLoads_data()
{
    QTest::addColumn<int>("isAdminNotice");
    QTest::addColumn<QString>("noticeUser");
    QTest::addColumn<bool>("userChosen");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("userNotice");

    // The administrator's notice leaves the user radio off and the label without a name; a named
    // user shows on the label even when deleted, with an empty notice; the administrator's own
    // name with the user radio is shown as no user.
    QTest::newRow("administrator's notice")
        << 1 << "admin" << false << "当前选择的用户：" << "";
    QTest::newRow("a user's notice") << 0 << "amy" << true << "当前选择的用户：amy" << "amy's text";
    QTest::newRow("a deleted user") << 0 << "ghost" << true << "当前选择的用户：ghost" << "";
    QTest::newRow("no user named") << 0 << "" << true << "当前选择的用户：" << "";
    QTest::newRow("administrator named, user radio")
        << 0 << "admin" << true << "当前选择的用户：" << "";
}

void TestPagesSheet::systemNoticePageLoads()
{
    QFETCH(int, isAdminNotice);
    QFETCH(QString, noticeUser);
    QFETCH(bool, userChosen);
    QFETCH(QString, label);
    QFETCH(QString, userNotice);

    QVERIFY(m_server->addUser(QStringLiteral("amy"), QStringLiteral("secret1")));
    QVERIFY(m_server->run(UserStatements::UpdateNoticeDetailByName,
                          {QStringLiteral("amy's text"), QStringLiteral("amy")}));
    QVERIFY(m_server->run(UserStatements::UpdateNoticeDetailByName,
                          {QStringLiteral("the admin's text"), admin()}));
    // The ini is written after the database rows, and the page reads both when it opens.
    ini().WriteInt(admin(), QStringLiteral("IsAdminNotice"), isAdminNotice);
    ini().WriteString(admin(), QStringLiteral("NoticeUser"), noticeUser);

    open(CDunmoorSettingsSheet::kSystemNoticePage);
    QWidget *page = m_sheet->SystemNoticePage();
    // The two radios are exclusive, and each enables only its own side: the administrator's edit,
    // or the user notice, label and link.
    QCOMPARE(control<QRadioButton>(page, "id1043")->isChecked(), userChosen);
    QCOMPARE(control<QRadioButton>(page, "id1033")->isChecked(), !userChosen);
    QCOMPARE(control<QLabel>(page, "id1045")->text(), label);
    QCOMPARE(control<QPlainTextEdit>(page, "id1047")->toPlainText(), userNotice);
    QCOMPARE(control<QPlainTextEdit>(page, "id1046")->toPlainText(),
             QStringLiteral("the admin's text"));
    QCOMPARE(control<QPlainTextEdit>(page, "id1046")->isEnabled(), !userChosen);
    QCOMPARE(control<QPlainTextEdit>(page, "id1047")->isEnabled(), userChosen);
    QCOMPARE(control<QLabel>(page, "id1045")->isEnabled(), userChosen);
    QCOMPARE(control<QLabel>(page, "id1044")->isEnabled(), userChosen);
    m_sheet->reject();
}

void TestPagesSheet::radioSetsEnabling()
{
    open(CDunmoorSettingsSheet::kSystemNoticePage);
    QWidget *page = m_sheet->SystemNoticePage();
    // The click at (5,5) lands inside the radio button.
    QTest::mouseClick(control<QRadioButton>(page, "id1043"), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!control<QPlainTextEdit>(page, "id1046")->isEnabled());
    QVERIFY(control<QLabel>(page, "id1044")->isEnabled());
    QTest::mouseClick(control<QRadioButton>(page, "id1033"), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(control<QPlainTextEdit>(page, "id1046")->isEnabled());
    QVERIFY(!control<QLabel>(page, "id1044")->isEnabled());

    // "选择其他用户" leads to the notice management page.
    emit control<QLabel>(page, "id1044")->linkActivated(QStringLiteral("#"));
    QCOMPARE(m_sheet->GetActiveIndex(), int(CDunmoorSettingsSheet::kNoticePage));
    m_sheet->reject();
}

void TestPagesSheet::userChosenWithoutNameKeepsSheetOpen()
{
    // The raw text is kept to prove that the refused OK writes nothing to the ini.
    const QString before = m_server->scratch.readText(kUsersIni);
    open(CDunmoorSettingsSheet::kSystemNoticePage);
    QWidget *page = m_sheet->SystemNoticePage();
    control<QRadioButton>(page, "id1043")->click();

    m_sheet->accept();
    QVERIFY(m_sheet->isVisible());
    // Exactly one warning box, so the refusal neither repeats nor combines with another message.
    QCOMPARE(m_boxes->requests.size(), 1);
    QCOMPARE(m_boxes->requests[0].text,
             QStringLiteral("您还未选择用户，请选择其中一个用户的公告作为系统公告！"));
    QCOMPARE(m_boxes->requests[0].caption, QStringLiteral("警告信息"));
    QCOMPARE(m_boxes->requests[0].icon, MessageIcon::Warning);
    QCOMPARE(m_server->scratch.readText(kUsersIni), before);
    m_sheet->reject();
}

void TestPagesSheet::adminNoticeSavedOnOk()
{
    // The ini starts in user mode so that choosing the administrator's radio is a real change.
    ini().WriteInt(admin(), QStringLiteral("IsAdminNotice"), 0);
    ini().WriteString(admin(), QStringLiteral("NoticeUser"), QStringLiteral("amy"));
    open(CDunmoorSettingsSheet::kSystemNoticePage);
    QWidget *page = m_sheet->SystemNoticePage();
    control<QRadioButton>(page, "id1033")->click();
    // The single and doubled quotes check that the text reaches the database column unchanged.
    control<QPlainTextEdit>(page, "id1046")->setPlainText(QStringLiteral("欢迎来到聊天室 'it''s'"));

    QVERIFY(pressOk());
    QCOMPARE(m_server->column(admin(), QStringLiteral("noticedetail")),
             QStringLiteral("欢迎来到聊天室 'it''s'"));
    // Choosing the administrator's notice stores the administrator's own name as the notice user
    // and sets the flag to 1, and the core's live notice follows.
    QCOMPARE(ini().ReadString(admin(), QStringLiteral("NoticeUser")), admin());
    QCOMPARE(ini().ReadInt(admin(), QStringLiteral("IsAdminNotice")), 1);
    QCOMPARE(m_server->core->SystemNotice(), QStringLiteral("欢迎来到聊天室 'it''s'"));
}

void TestPagesSheet::adminNoticeLengthBalloon_data()
{
    QTest::addColumn<int>("chineseCharacters");
    QTest::addColumn<bool>("balloon");
    // Each of these characters counts as 2 bytes, so 150 fills the 300-byte limit exactly and 151
    // goes 2 bytes over.
    QTest::newRow("150 Chinese = 300 bytes") << 150 << false;
    QTest::newRow("151 Chinese = 302 bytes") << 151 << true;
}

void TestPagesSheet::adminNoticeLengthBalloon()
{
    QFETCH(int, chineseCharacters);
    QFETCH(bool, balloon);
    open(CDunmoorSettingsSheet::kSystemNoticePage);
    auto *edit = control<QPlainTextEdit>(m_sheet->SystemNoticePage(), "id1046");
    edit->setPlainText(QString(chineseCharacters, QChar(0x4E2D)));
    LeaveEdit(edit);
    QCoreApplication::processEvents();   // the check runs once the focus has moved on
    // The balloon appears only over the byte limit, anchored to the edit.
    QCOMPARE(CBalloonTip::Current() != nullptr, balloon);
    if (balloon) {
        QCOMPARE(CBalloonTip::Current()->Title(), QStringLiteral("输入限制"));
        QCOMPARE(CBalloonTip::Current()->Text(), QStringLiteral("只能输入300字节以内的文字！"));
        QCOMPARE(CBalloonTip::Current()->IconNumber(), 5);
        QCOMPARE(CBalloonTip::Current()->Anchor(), edit);
    }
    // The edit itself takes at most 300 characters.
    edit->setPlainText(QString(301, QLatin1Char('a')));
    // The edit cuts 301 characters to 300, so 151 Chinese characters pass the edit's limit and are
    // caught only by the byte check.
    QCOMPARE(edit->toPlainText().size(), 300);
    m_sheet->reject();
}

void TestPagesSheet::otherNoticeUserSendsSystemNoticeOnce_data()
{
    QTest::addColumn<QString>("userText");
    QTest::addColumn<bool>("sent");
    // A user notice identical to the current system notice makes no change, so nothing is sent.
    QTest::newRow("different text") << "amy's own notice" << true;
    QTest::newRow("same text as the system notice") << "the admin's text" << false;
}

void TestPagesSheet::otherNoticeUserSendsSystemNoticeOnce()
{
    QFETCH(QString, userText);
    QFETCH(bool, sent);
    QVERIFY(m_server->run(UserStatements::UpdateNoticeDetailByName,
                          {QStringLiteral("the admin's text"), admin()}));
    QVERIFY(m_server->addUser(QStringLiteral("amy"), QStringLiteral("secret1")));
    QVERIFY(m_server->run(UserStatements::UpdateNoticeByName,
                          {QStringLiteral("2026-01-01"), QStringLiteral("t"), userText,
                           QStringLiteral("amy")}));
    // Settings and system notice as the main window has them after start.
    m_server->core->LoadSettings();
    // LoadSettings builds the system notice from the administrator's noticedetail, as at start.
    QCOMPARE(m_server->core->SystemNotice(), QStringLiteral("the admin's text"));
    auto amy = m_server->loginClient(QStringLiteral("amy"), QStringLiteral("secret1"));
    QVERIFY(amy);
    // The inbox is emptied so only records caused by the sheet are compared.
    amy->clearInbox();

    open(CDunmoorSettingsSheet::kNoticePage);
    // The first row of the notice list is chosen as the system notice.
    m_sheet->NoticePage()->List()->topLevelItem(0)->setSelected(true);
    m_sheet->NoticePage()->ChooseSelectedAsSystemNotice();
    QVERIFY(pressOk());
    QCOMPARE(ini().ReadString(admin(), QStringLiteral("NoticeUser")), QStringLiteral("amy"));
    QCOMPARE(ini().ReadInt(admin(), QStringLiteral("IsAdminNotice")), 0);

    // Once more with nothing changed: nothing new is sent.
    open(CDunmoorSettingsSheet::kSystemNoticePage);
    QVERIFY(pressOk());

    // sync waits for pending traffic to arrive before the inbox is read.
    QVERIFY(amy->sync());
    const QList<qint32> expected = sent ? QList<qint32>{kSystemNotice} : QList<qint32>{};
    QCOMPARE(amy->inboxCodes(), expected);
    if (sent)
        QCOMPARE(amy->inbox().first().title(), userText);
}

void TestPagesSheet::systemNoticePageFollowsLiveNotice()
{
    QVERIFY(m_server->addUser(QStringLiteral("amy"), QStringLiteral("secret1")));
    ini().WriteInt(admin(), QStringLiteral("IsAdminNotice"), 0);
    ini().WriteString(admin(), QStringLiteral("NoticeUser"), QStringLiteral("amy"));
    m_server->core->LoadSettings();
    auto amy = m_server->loginClient(QStringLiteral("amy"), QStringLiteral("secret1"));
    QVERIFY(amy);

    open(CDunmoorSettingsSheet::kSystemNoticePage);
    auto *userNotice = control<QPlainTextEdit>(m_sheet->SystemNoticePage(), "id1047");
    // amy has no notice yet, so the user notice edit opens empty.
    QCOMPARE(userNotice->toPlainText(), QString());
    amy->send(TestClient::noticeUpdateRecord(QStringLiteral("amy"), QStringLiteral("t"),
                                             QStringLiteral("fresh text")));
    // The open page takes amy's new notice without being reopened; QTRY polls for up to 20000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(userNotice->toPlainText(), QStringLiteral("fresh text"), 20000);
    m_sheet->reject();
}

void TestPagesSheet::onlyShownPagesWriteOnOk_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("notice management") << int(CDunmoorSettingsSheet::kNoticePage);
    QTest::newRow("user management") << int(CDunmoorSettingsSheet::kUserPage);
    QTest::newRow("message filter, unchanged") << int(CDunmoorSettingsSheet::kMsgFilterPage);
    QTest::newRow("password") << int(CDunmoorSettingsSheet::kSetPswPage);
}

void TestPagesSheet::onlyShownPagesWriteOnOk()
{
    QFETCH(int, page);
    // Values that the system notice and system settings pages would rewrite differently.
    ini().WriteInt(admin(), QStringLiteral("IsCloseExit"), 7);
    ini().WriteString(admin(), QStringLiteral("NoticeUser"), QString());
    ini().WriteInt(admin(), QStringLiteral("IsAdminNotice"), 5);
    ini().WriteString(QStringLiteral("Filter"), QStringLiteral("9"), QStringLiteral("hand"));
    const QString before = m_server->scratch.readText(kUsersIni);

    open(page);
    QVERIFY(pressOk());
    // Only the start page was shown, and an OK on it leaves the ini text unchanged.
    QCOMPARE(m_sheet->ShownPages(), QList<int>{page});
    QCOMPARE(m_server->scratch.readText(kUsersIni), before);
}

void TestPagesSheet::forbidRegistration()
{
    open(CDunmoorSettingsSheet::kSysSetPage);
    QWidget *page = m_sheet->SysSetPage();
    // First-use values: exit on close, registration open.
    QVERIFY(control<QRadioButton>(page, "id1034")->isChecked());
    QVERIFY(!control<QCheckBox>(page, "id1042")->isChecked());
    // Ticking this box closes registration, and the radio sets IsCloseExit to 0.
    control<QCheckBox>(page, "id1042")->click();
    control<QRadioButton>(page, "id1033")->click();
    QVERIFY(pressOk());
    QCOMPARE(ini().ReadInt(admin(), QStringLiteral("IsCanRegister")), 0);
    QCOMPARE(ini().ReadInt(admin(), QStringLiteral("IsCloseExit")), 0);
    // The running core refuses a new client's registration at once, without a restart.
    QVERIFY(!m_server->core->RegistrationAllowed());
    auto client = m_server->connectClient();
    QVERIFY(client);
    QCOMPARE(client->registerUser(QStringLiteral("newbie"), QStringLiteral("secret1")),
             qint32(kRegisterClosed));
}

void TestPagesSheet::filterTextStoredKeyByKey()
{
    open(CDunmoorSettingsSheet::kMsgFilterPage);
    auto *publicEdit = control<QPlainTextEdit>(m_sheet->MsgFilterPage(), "id1041");
    // Split at ';', empty pieces are skipped and the piece after the last ';' is not stored, so
    // "abc;;x;tail" gives keys 1 and 2 with abc and x; the core keeps the whole text.
    publicEdit->setPlainText(QStringLiteral("abc;;x;tail"));
    LeaveEdit(publicEdit);
    QVERIFY(pressOk());

    QStringList keys;
    QStringList values;
    QCOMPARE(ini().ReadSection(QStringLiteral("Filter"), keys, values), 2);
    QCOMPARE(keys, (QStringList{"1", "2"}));
    QCOMPARE(values, (QStringList{"abc", "x"}));
    // The private filter was not touched, so its section is not written.
    QVERIFY(!ini().SectionExists(QStringLiteral("FilterPerson")));
    QCOMPARE(m_server->core->Settings().PublicFilter(), QStringLiteral("abc;;x;tail"));
    // In use for public chat at once.
    QString said = QStringLiteral("say abc");
    m_server->core->FilterText(said, FilterList::Public);
    // Each character of the matched word becomes an asterisk: "abc" turns into "***".
    QCOMPARE(said, QStringLiteral("say ***"));
}

void TestPagesSheet::cancelChangesNothing()
{
    QVERIFY(m_server->run(UserStatements::UpdateNoticeDetailByName,
                          {QStringLiteral("the admin's text"), admin()}));
    // The ini text and the notice column are kept to show that Cancel writes neither.
    const QString iniBefore = m_server->scratch.readText(kUsersIni);

    // Change something on every page that writes, then Cancel.
    open(CDunmoorSettingsSheet::kSystemNoticePage);
    QWidget *noticePage = m_sheet->SystemNoticePage();
    control<QPlainTextEdit>(noticePage, "id1046")->setPlainText(QStringLiteral("edited"));
    control<QRadioButton>(noticePage, "id1043")->click();
    m_sheet->SetActivePage(CDunmoorSettingsSheet::kSysSetPage);
    control<QCheckBox>(m_sheet->SysSetPage(), "id1042")->click();
    m_sheet->SetActivePage(CDunmoorSettingsSheet::kMsgFilterPage);
    auto *privateEdit = control<QPlainTextEdit>(m_sheet->MsgFilterPage(), "id1043");
    privateEdit->setPlainText(QStringLiteral("cancelled;"));
    LeaveEdit(privateEdit);
    // The sheet's own Cancel button: the only "id2" inside the sheet.
    QCOMPARE(m_sheet->findChildren<QAbstractButton *>(QStringLiteral("id2")).size(), 1);
    m_sheet->findChild<QAbstractButton *>(QStringLiteral("id2"))->click();
    QVERIFY(!m_sheet->isVisible());

    QCOMPARE(m_server->scratch.readText(kUsersIni), iniBefore);
    QCOMPARE(m_server->column(admin(), QStringLiteral("noticedetail")),
             QStringLiteral("the admin's text"));
    // The private filter text typed before Cancel is dropped, so the pending value equals the one
    // in use.
    QCOMPARE(m_server->core->Settings().PendingPrivateFilter(),
             m_server->core->Settings().PrivateFilter());

    // A later OK (on a page that writes nothing) stores no cancelled filter text.
    open(CDunmoorSettingsSheet::kUserPage);
    // A later OK on a page that writes nothing must not store the cancelled filter text.
    QVERIFY(pressOk());
    QCOMPARE(m_server->scratch.readText(kUsersIni), iniBefore);
    QVERIFY(m_server->core->Settings().PrivateFilter().isEmpty());

    // The filter page opens with the lists in use, not the cancelled text.
    open(CDunmoorSettingsSheet::kMsgFilterPage);
    // The filter page is filled from the lists in use, not from the cancelled text.
    QCOMPARE(control<QPlainTextEdit>(m_sheet->MsgFilterPage(), "id1043")->toPlainText(), QString());
    m_sheet->reject();
}

void TestPagesSheet::databaseMissing_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("message");
    // The system notice page has its own text; the notice and user management pages share one.
    QTest::newRow("system notice") << int(CDunmoorSettingsSheet::kSystemNoticePage)
                                   << "打不开数据库！";
    QTest::newRow("notice management") << int(CDunmoorSettingsSheet::kNoticePage)
                                       << "数据库打开出错，请检查数据库文件！";
    QTest::newRow("user management") << int(CDunmoorSettingsSheet::kUserPage)
                                     << "数据库打开出错，请检查数据库文件！";
}

void TestPagesSheet::databaseMissing()
{
    QFETCH(int, page);
    QFETCH(QString, message);
    ini().WriteInt(admin(), QStringLiteral("IsAdminNotice"), 0);
    ini().WriteString(admin(), QStringLiteral("NoticeUser"), QStringLiteral("amy"));
    // Renaming the data directory keeps the database from opening; QVERIFY stops the test if the
    // rename fails.
    QVERIFY(QDir(m_server->scratch.path()).rename(QStringLiteral("data"), QStringLiteral("gone")));

    open(page);
    // Opening the page raises exactly one error box.
    QCOMPARE(m_boxes->requests.size(), 1);
    QCOMPARE(m_boxes->requests[0].text, message);
    QCOMPARE(m_boxes->requests[0].caption, QStringLiteral("错误提示"));
    QCOMPARE(m_boxes->requests[0].icon, MessageIcon::Error);
    // The system notice page stays as before loading: the administrator's notice chosen.
    QVERIFY(control<QRadioButton>(m_sheet->SystemNoticePage(), "id1033")->isChecked());
    m_sheet->reject();
}

QTEST_MAIN(TestPagesSheet)
#include "tst_pages_sheet.moc"
