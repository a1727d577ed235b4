// The notice and user management pages of the administration sheet, against a running core with
// loopback clients: what the lists show, deleting notices and accounts and what the clients get,
// the live reload, the details dialog and the clipboard copies.
#include "MessageBoxRecorder.h"
#include "ServerFixture.h"

#include "CNoVerticalListCtrl.h"
#include "ListEncoding.h"
#include "pages/CDunmoorSettingsSheet.h"
#include "pages/CNoticeFormPage.h"
#include "pages/CSystemNoticeFormPage.h"
#include "pages/CUserFormPage.h"
#include "pages/CUserNoticeShow.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace Dunmoor;

// Each slot runs against a fresh ServerFixture started in init, so accounts and notices from one
// test never reach the next; the MessageBoxRecorder collects every message box a page opens as
// requests and replies from its answers queue.
class TestPagesLists : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noticeListSkipsUntitledAndAdministrator();
    void deletingThreeNoticesSendsOneListWithoutThem();
    void deleteWithoutSelectionAsksFirst();
    void clicksEnableDeleteButton_data();
    void clicksEnableDeleteButton();
    void noticeListReloadsWhenClientChangesNotice();
    void detailsShowTheStoredNotice();
    void copyCommands_data();
    void copyCommands();
    void linkMakesUserNoticeTheSystemNotice();

    void dateColumnWidth_data();
    void dateColumnWidth();
    void deletingOnlineAndOfflineAccounts();

private:
    // Collects the text of one column for every top-level row, in display order; an empty list
    // gives an empty QStringList, so whole columns can be compared with one QCOMPARE.
    static QStringList column(const QTreeWidget *list, int column);
    // Clears any earlier selection first, then selects each row whose name-column text is in
    // names; a name with no row is ignored here, so it only shows later as a wrong count.
    static void selectRows(QTreeWidget *list, const QStringList &names, int nameColumn);
    // Creates the account with a fixed password, then writes the notice through
    // UpdateNoticeByName, whose parameters go in the order date, title, text, user; a failing
    // QVERIFY returns from this helper only, not from the calling test.
    void addNotice(const QString &user, const QString &title, const QString &text,
                   const QString &date = QStringLiteral("2026-01-02"));

    std::unique_ptr<ServerFixture> m_server;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
};

// A server that fails to start ends the test before the recorder or any page is built.
void TestPagesLists::init()
{
    m_server = std::make_unique<ServerFixture>();
    QVERIFY(m_server->start());
    m_boxes = std::make_unique<MessageBoxRecorder>();
}

void TestPagesLists::cleanup()
{
    // Tears down in the reverse order of init: recorder first, then the server.
    m_boxes.reset();
    m_server.reset();
}

QStringList TestPagesLists::column(const QTreeWidget *list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts.append(list->topLevelItem(row)->text(column));
    return texts;
}

void TestPagesLists::selectRows(QTreeWidget *list, const QStringList &names, int nameColumn)
{
    list->clearSelection();
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = list->topLevelItem(row);
        if (names.contains(item->text(nameColumn)))
            item->setSelected(true);
    }
}

void TestPagesLists::addNotice(const QString &user, const QString &title, const QString &text,
                               const QString &date)
{
    QVERIFY(m_server->addUser(user, QStringLiteral("secret1")));
    QVERIFY(m_server->run(UserStatements::UpdateNoticeByName, {date, title, text, user}));
}

// Three notices are stored: amy's with a title, bob's with an empty title and the administrator's;
// only amy's row appears, so untitled notices and the administrator's own are left out of the
// list.
void TestPagesLists::noticeListSkipsUntitledAndAdministrator()
{
    addNotice(QStringLiteral("amy"), QStringLiteral("Hello, all"), QStringLiteral("text"),
              QStringLiteral("2026-03-04"));
    addNotice(QStringLiteral("bob"), QString(), QStringLiteral("text without a title"));
    QVERIFY(m_server->run(UserStatements::UpdateNoticeByName,
                          {QStringLiteral("2026-01-01"), QStringLiteral("admin title"),
                           QStringLiteral("admin text"), ServerFixture::adminName()}));

    CNoticeFormPage page(*m_server->core);
    page.Load();
    QCOMPARE(column(page.List(), CNoticeFormPage::kUserNameColumn), QStringList{"amy"});
    QCOMPARE(page.List()->topLevelItem(0)->text(CNoticeFormPage::kDateColumn),
             QStringLiteral("2026-03-04"));
    QCOMPARE(page.List()->topLevelItem(0)->text(CNoticeFormPage::kTitleColumn),
             QStringLiteral("Hello, all"));
    // Load selects nothing, so the delete button id1031 starts disabled.
    QVERIFY(!page.findChild<QPushButton *>(QStringLiteral("id1031"))->isEnabled());
}

// Four accounts with notices; dan stays logged in as the watcher, and its inbox is cleared so only
// what the deletion sends is counted.
void TestPagesLists::deletingThreeNoticesSendsOneListWithoutThem()
{
    for (const char *name : {"amy", "bob", "cat", "dan"})
        addNotice(QString::fromLatin1(name), QStringLiteral("title of %1").arg(name),
                  QStringLiteral("text"));
    auto watcher = m_server->loginClient(QStringLiteral("dan"), QStringLiteral("secret1"));
    QVERIFY(watcher);
    watcher->clearInbox();

    CNoticeFormPage page(*m_server->core);
    page.Load();
    selectRows(page.List(), {"amy", "bob", "cat"}, CNoticeFormPage::kUserNameColumn);
    // No answers are queued, so the recorder's reply to the single confirmation lets the deletion
    // go ahead.
    page.DeleteSelected();

    QCOMPARE(m_boxes->requests.size(), 1);
    QCOMPARE(m_boxes->requests[0].text, QStringLiteral("是否确定要删除选中的用户公告？"));
    QCOMPARE(column(page.List(), CNoticeFormPage::kUserNameColumn), QStringList{"dan"});
    // Deleting a notice empties both its title and detail columns in the store.
    for (const char *name : {"amy", "bob", "cat"}) {
        QCOMPARE(m_server->column(QString::fromLatin1(name), QStringLiteral("noticetitle")),
                 QString());
        QCOMPARE(m_server->column(QString::fromLatin1(name), QStringLiteral("noticedetail")),
                 QString());
    }

    // After sync the watcher holds exactly one packet, a kNoticeList whose entries name only dan:
    // the three deletions produce one list, not one packet per row.
    QVERIFY(watcher->sync());
    QCOMPARE(watcher->inboxCodes(), QList<qint32>{kNoticeList});
    const QList<NoticeListEntry> entries = ParseNoticeList(watcher->inbox().first().text());
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().userName, QStringLiteral("dan"));
}

// The confirmation comes before the selection check: with Cancel queued the first call stops after
// one box, while the second, answered by default, asks and then reports that nothing is selected,
// giving 1 and then 3 requests.
void TestPagesLists::deleteWithoutSelectionAsksFirst()
{
    addNotice(QStringLiteral("amy"), QStringLiteral("title"), QStringLiteral("text"));
    CNoticeFormPage page(*m_server->core);
    page.Load();

    m_boxes->answers = {QMessageBox::Cancel};
    page.DeleteSelected();
    QCOMPARE(m_boxes->requests.size(), 1);

    page.DeleteSelected();
    QCOMPARE(m_boxes->requests.size(), 3);
    QCOMPARE(m_boxes->requests[1].text, QStringLiteral("是否确定要删除选中的用户公告？"));
    QCOMPARE(m_boxes->requests[2].text, QStringLiteral("请先选择要删除的公告！"));
    // Neither call removed anything: the row and the stored title are still there.
    QCOMPARE(page.List()->topLevelItemCount(), 1);
    QCOMPARE(m_server->column(QStringLiteral("amy"), QStringLiteral("noticetitle")),
             QStringLiteral("title"));
}

// One row per page, each with the object name of that page's delete button.
void TestPagesLists::clicksEnableDeleteButton_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::newRow("notice page") << "notice" << "id1031";
    QTest::newRow("user page") << "user" << "id1008";
}

// Both pages are built and loaded in every row, but only the one named by page is shown and sized,
// so its list has empty space below the single row for a click that hits no item.
void TestPagesLists::clicksEnableDeleteButton()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    addNotice(QStringLiteral("amy"), QStringLiteral("title"), QStringLiteral("text"));
    CNoticeFormPage noticePage(*m_server->core);
    CUserFormPage userPage(*m_server->core);
    // The static_cast gives both branches of the conditional the same pointer type.
    QWidget *shown = page == "notice" ? static_cast<QWidget *>(&noticePage) : &userPage;
    shown->resize(500, 300);
    shown->show();
    noticePage.Load();
    userPage.Load();
    auto *list = shown->findChild<QTreeWidget *>();
    auto *deleteButton = shown->findChild<QPushButton *>(button);
    QVERIFY(!deleteButton->isEnabled());
    // onRow is the centre of amy's row; belowRows keeps its x but sits 5 pixels above the
    // viewport's bottom edge, which with one row lies in empty space.
    const QPoint onRow = list->visualItemRect(list->topLevelItem(0)).center();
    const QPoint belowRows(onRow.x(), list->viewport()->height() - 5);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onRow);
    QVERIFY(deleteButton->isEnabled());
    // The button follows the latest click: an empty-area click disables it again instead of
    // leaving it on.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, belowRows);
    QVERIFY(!deleteButton->isEnabled());

    // A right click on a row enables too and opens the context menu; on the empty area neither.
    auto *menu = shown->findChild<QMenu *>();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, onRow);
    QVERIFY(deleteButton->isEnabled());
    QVERIFY(menu->isVisible());
    // Closing the menu first keeps the next isVisible check about the empty-area right click
    // alone.
    menu->close();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, belowRows);
    QVERIFY(!deleteButton->isEnabled());
    QVERIFY(!menu->isVisible());
}

// The sheet opens on an empty notice list; amy's client then sends a notice update and the page
// must show the new title with no Load from the test, so QTRY keeps the event loop running for up
// to 20 seconds.
void TestPagesLists::noticeListReloadsWhenClientChangesNotice()
{
    QVERIFY(m_server->addUser(QStringLiteral("amy"), QStringLiteral("secret1")));
    auto amy = m_server->loginClient(QStringLiteral("amy"), QStringLiteral("secret1"));
    QVERIFY(amy);

    CDunmoorSettingsSheet sheet(*m_server->core);
    sheet.SetStartPage(CDunmoorSettingsSheet::kNoticePage);
    sheet.show();
    CNoticeFormPage *page = sheet.NoticePage();
    QCOMPARE(page->List()->topLevelItemCount(), 0);

    amy->send(TestClient::noticeUpdateRecord(QStringLiteral("amy"), QStringLiteral("new title"),
                                             QStringLiteral("new text")));
    QTRY_COMPARE_WITH_TIMEOUT(column(page->List(), CNoticeFormPage::kTitleColumn),
                              QStringList{"new title"}, 20000);
    sheet.reject();
}

// ShowDetails opens a modal dialog, so readAndClose queues a zero-delay timer that fires inside
// that dialog's event loop, copies its four fields and rejects it; without it ShowDetails would
// not return.
void TestPagesLists::detailsShowTheStoredNotice()
{
    addNotice(QStringLiteral("amy"), QStringLiteral("the title"), QStringLiteral("line 1\nline 2"),
              QStringLiteral("2026-05-06"));
    CNoticeFormPage page(*m_server->core);
    page.Load();
    QStringList shown;
    auto readAndClose = [&] {
        // With page as context, a timer that finds no dialog is dropped once page is destroyed at
        // the end of the test.
        QTimer::singleShot(0, &page, [&] {
            if (auto *details = qobject_cast<CUserNoticeShow *>(QApplication::activeModalWidget())) {
                shown = {details->UserName(), details->Date(), details->Title(), details->Content()};
                details->reject();
            }
        });
    };
    readAndClose();
    page.ShowDetails(0);
    // The content keeps its line break exactly as stored.
    QCOMPARE(shown, (QStringList{"amy", "2026-05-06", "the title", "line 1\nline 2"}));

    // A user deleted since the list was loaded: nothing opens.
    shown.clear();
    // The account is removed behind the page, so row 0 is still listed, yet ShowDetails finds
    // nothing, opens no dialog and shows no message box.
    QVERIFY(m_server->run(UserStatements::DeleteUserByName, {QStringLiteral("amy")}));
    readAndClose();
    page.ShowDetails(0);
    QVERIFY(shown.isEmpty());
    QVERIFY(m_boxes->requests.isEmpty());
}

// Each row names the page, a QAction object name, whether row 0 gets selected, the clipboard text
// expected afterwards and the message box text expected, where empty means none.
void TestPagesLists::copyCommands_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("message");

    QTest::newRow("notice: user name") << "notice" << "cmd32782" << true << "amy" << "";
    // CJK text and a comma in the title show the copy is taken verbatim.
    QTest::newRow("notice: title") << "notice" << "cmd32783" << true << "标题, with comma" << "";
    QTest::newRow("notice: nothing selected")
        << "notice" << "cmd32783" << false << "unchanged" << "请先选择一条公告！";
    QTest::newRow("user: name") << "user" << "cmd32782" << true << "amy" << "";
    // amy never logged in, so this command puts an empty string on the clipboard, replacing the
    // sentinel.
    QTest::newRow("user: never logged in, empty address")
        << "user" << "cmd32787" << true << "" << "";
    QTest::newRow("user: nothing selected")
        << "user" << "cmd32788" << false << "unchanged" << "请先选择一条用户信息！";
}

void TestPagesLists::copyCommands()
{
    QFETCH(QString, page);
    QFETCH(QString, command);
    QFETCH(bool, select);
    QFETCH(QString, clipboard);
    QFETCH(QString, message);

    addNotice(QStringLiteral("amy"), QStringLiteral("标题, with comma"), QStringLiteral("text"));
    CNoticeFormPage noticePage(*m_server->core);
    CUserFormPage userPage(*m_server->core);
    QWidget *shown = page == "notice" ? static_cast<QWidget *>(&noticePage) : &userPage;
    QTreeWidget *list = shown->findChild<QTreeWidget *>();
    noticePage.Load();
    userPage.Load();
    if (select)
        list->topLevelItem(0)->setSelected(true);

    // A sentinel, so a command that copies nothing can be told apart from one that copies empty
    // text.
    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    QAction *action = shown->findChild<QAction *>(command);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    // With no message expected, this checks that contains reports false for the empty string.
    QCOMPARE(m_boxes->contains(message), !message.isEmpty());
}

// linkActivated is emitted directly instead of clicking the label; the sheet must stay on the
// notice page until a row is selected, then switch to the system notice page with the selected
// user's notice loaded.
void TestPagesLists::linkMakesUserNoticeTheSystemNotice()
{
    addNotice(QStringLiteral("amy"), QStringLiteral("title"), QStringLiteral("amy's notice"));
    CDunmoorSettingsSheet sheet(*m_server->core);
    sheet.SetStartPage(CDunmoorSettingsSheet::kNoticePage);
    sheet.show();

    // Without a selection the link only asks for one.
    auto *link = sheet.NoticePage()->findChild<QLabel *>(QStringLiteral("id1048"));
    emit link->linkActivated(QStringLiteral("#"));
    QVERIFY(m_boxes->contains(QStringLiteral("请先选择一条公告！")));
    QCOMPARE(sheet.GetActiveIndex(), int(CDunmoorSettingsSheet::kNoticePage));

    sheet.NoticePage()->List()->topLevelItem(0)->setSelected(true);
    emit link->linkActivated(QStringLiteral("#"));
    QCOMPARE(sheet.GetActiveIndex(), int(CDunmoorSettingsSheet::kSystemNoticePage));
    CSystemNoticeFormPage *systemPage = sheet.SystemNoticePage();
    // Radio id1043 is checked, id1047 shows amy's notice and is enabled, while id1046 is disabled.
    QVERIFY(systemPage->findChild<QRadioButton *>(QStringLiteral("id1043"))->isChecked());
    QCOMPARE(systemPage->findChild<QLabel *>(QStringLiteral("id1045"))->text(),
             QStringLiteral("当前选择的用户：amy"));
    auto *userNotice = systemPage->findChild<QPlainTextEdit *>(QStringLiteral("id1047"));
    QCOMPARE(userNotice->toPlainText(), QStringLiteral("amy's notice"));
    QVERIFY(userNotice->isEnabled());
    QVERIFY(!systemPage->findChild<QPlainTextEdit *>(QStringLiteral("id1046"))->isEnabled());

    // A user deleted since the list was loaded: the name is taken, no notice text is shown.
    addNotice(QStringLiteral("bob"), QStringLiteral("title"), QStringLiteral("bob's notice"));
    // bob was added after the sheet was shown, so the notice page is made active and reloaded to
    // get his row; deleting him only afterwards leaves that row stale.
    sheet.SetActivePage(CDunmoorSettingsSheet::kNoticePage);
    sheet.NoticePage()->Reload();
    QVERIFY(m_server->run(UserStatements::DeleteUserByName, {QStringLiteral("bob")}));
    selectRows(sheet.NoticePage()->List(), {"bob"}, CNoticeFormPage::kUserNameColumn);
    emit link->linkActivated(QStringLiteral("#"));
    QCOMPARE(systemPage->findChild<QLabel *>(QStringLiteral("id1045"))->text(),
             QStringLiteral("当前选择的用户：bob"));
    // The label takes the stale name, but the notice text is emptied rather than still showing
    // amy's.
    QCOMPARE(userNotice->toPlainText(), QString());
    sheet.reject();
}

// Sixteen accounts narrow the login date column from 180 to 163 pixels, 17 less than with fifteen;
// the two rows pin the values on each side of that step.
void TestPagesLists::dateColumnWidth_data()
{
    QTest::addColumn<int>("accounts");
    QTest::addColumn<int>("width");
    QTest::newRow("15 accounts") << 15 << 180;
    QTest::newRow("16 accounts") << 16 << 163;
}

void TestPagesLists::dateColumnWidth()
{
    QFETCH(int, accounts);
    QFETCH(int, width);
    {
        CDbSQLite db;
        QVERIFY(db.Open());
        // One transaction around all inserts, committed once; a failed commit fails the test.
        db.BeginTransaction();
        // The stored value does not matter to the list; skip the hashing.
        for (int n = 0; n < accounts; ++n) {
            QVERIFY(db.RunStatement(QString::fromLatin1(UserStatements::InsertUser),
                                    {QStringLiteral("user%1").arg(n), QStringLiteral("x")}));
        }
        QVERIFY(db.CommitTransaction());
    }
    CUserFormPage page(*m_server->core);
    page.Load();
    QCOMPARE(page.List()->topLevelItemCount(), accounts);
    QCOMPARE(page.List()->columnWidth(CUserFormPage::kLoginDateColumn), width);
}

// Four accounts, amy, bob, cat and Amy; amy, Amy and cat log in while bob stays offline, and then
// amy and bob are deleted together.
void TestPagesLists::deletingOnlineAndOfflineAccounts()
{
    for (const char *name : {"amy", "bob", "cat"})
        QVERIFY(m_server->addUser(QString::fromLatin1(name), QStringLiteral("secret1")));
    // Another account whose name differs only in letter case stays untouched.
    QVERIFY(m_server->addUser(QStringLiteral("Amy"), QStringLiteral("secret1")));
    auto amy = m_server->loginClient(QStringLiteral("amy"), QStringLiteral("secret1"));
    auto bigAmy = m_server->loginClient(QStringLiteral("Amy"), QStringLiteral("secret1"));
    auto cat = m_server->loginClient(QStringLiteral("cat"), QStringLiteral("secret1"));
    QVERIFY(amy && bigAmy && cat);
    // Syncing first lets the login traffic arrive so clearing the inboxes leaves only what the
    // deletion sends.
    QVERIFY(amy->sync() && bigAmy->sync());
    amy->clearInbox();
    bigAmy->clearInbox();
    cat->clearInbox();

    CUserFormPage page(*m_server->core);
    page.Load();
    selectRows(page.List(), {"amy", "bob"}, CUserFormPage::kUserNameColumn);
    page.DeleteSelected();

    QCOMPARE(m_boxes->requests.size(), 1);
    QCOMPARE(m_boxes->requests[0].text, QStringLiteral("是否确定要删除选中的用户？"));
    // Two rows remain, cat and Amy: the name that differs only in case is kept.
    QCOMPARE(column(page.List(), CUserFormPage::kUserNameColumn).size(), 2);
    // Both accounts are gone from the store, so the column lookup yields NullText.
    QCOMPARE(m_server->column(QStringLiteral("amy"), QStringLiteral("username")),
             CSqlStatement::NullText());
    QCOMPARE(m_server->column(QStringLiteral("bob"), QStringLiteral("username")),
             CSqlStatement::NullText());

    // amy: exactly one record, code 21, then the server ends the connection.
    QVERIFY(amy->waitForDisconnected());
    QCOMPARE(amy->inboxCodes(), QList<qint32>{kAccountDeleted});
    // The others learn of amy's departure only.
    PacketInfo left;
    // waitForCode fills left with the kUserLeft packet, which names amy.
    QVERIFY(cat->waitForCode(kUserLeft, &left));
    QCOMPARE(left.userName(), QStringLiteral("amy"));
    // bob was offline, so Amy gets just the one kUserLeft for amy and stays connected.
    QVERIFY(bigAmy->sync());
    QCOMPARE(bigAmy->inboxCodes(), QList<qint32>{kUserLeft});
    QVERIFY(bigAmy->isConnected());
    // The core no longer counts amy as online.
    QVERIFY(!m_server->core->IsOnline(QStringLiteral("amy")));
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp; QTEST_MAIN builds
// the application object that widgets need.
QTEST_MAIN(TestPagesLists)
#include "tst_pages_lists.moc"
