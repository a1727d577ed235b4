// The administrator password page: every refused input shows its balloon on the right field and
// keeps the stored password; an accepted change stores the new password and empties the fields.
#include "MessageBoxRecorder.h"
#include "ServerFixture.h"

#include "CBalloonTip.h"
#include "pages/CDunmoorSettingsSheet.h"
#include "pages/CSetPswFormPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Dunmoor;

// Each slot gets a new server, recorder and a shown, loaded password page; type fills id1001,
// id1002 and id1003 with the old, new and repeated password in that order.
class TestPagesPassword : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refused_data();
    void refused();
    void accepted_data();
    void accepted();
    void closingTheSheetClearsTypedPasswords_data();
    void closingTheSheetClearsTypedPasswords();

private:
    QLineEdit *field(const char *id) const
    {
        return m_page->findChild<QLineEdit *>(QString::fromLatin1(id));
    }
    void type(const QString &oldPassword, const QString &newPassword, const QString &repeated)
    {
        field("id1001")->setText(oldPassword);
        field("id1002")->setText(newPassword);
        field("id1003")->setText(repeated);
    }
    // The stored value changes even when the same password is set again, as accepted shows, so it
    // is compared only as before and after.
    QString storedPassword() const
    {
        return m_server->column(ServerFixture::adminName(), QStringLiteral("password"));
    }

    std::unique_ptr<ServerFixture> m_server;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<CSetPswFormPage> m_page;
};

void TestPagesPassword::init()
{
    m_server = std::make_unique<ServerFixture>();
    QVERIFY(m_server->start());
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_page = std::make_unique<CSetPswFormPage>(*m_server->core);
    m_page->show();
    m_page->Load();
}

// Hiding a balloon left over from refused keeps CBalloonTip::Current null at the start of the next
// test; the page, built from the server's core, goes before the server.
void TestPagesPassword::cleanup()
{
    CBalloonTip::HideCurrent();
    m_page.reset();
    m_boxes.reset();
    m_server.reset();
}

// Rows give the three typed values, the object name of the field the balloon points at, its title,
// text and icon number; the length check counts bytes, not characters, as in 密码a, three characters
// counted as 5 bytes and refused.
void TestPagesPassword::refused_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");

    const QString old = ServerFixture::adminPassword();
    QTest::newRow("old empty") << "" << "abcdef" << "abcdef" << "id1001" << "旧密码"
                               << "请输入管理员旧密码！" << 5;
    QTest::newRow("new empty") << old << "" << "" << "id1002" << "新密码"
                               << "请输入管理员新密码！" << 5;
    QTest::newRow("new 5 bytes") << old << "abcde" << "abcde" << "id1002" << "密码"
                                 << "密码长度最小为6，最大为16！" << 5;
    QTest::newRow("new 17 bytes") << old << "abcdefghijklmnopq" << "abcdefghijklmnopq" << "id1002"
                                  << "密码" << "密码长度最小为6，最大为16！" << 5;
    QTest::newRow("new 2 Chinese + 1 = 5 bytes") << old << "密码a" << "密码a" << "id1002" << "密码"
                                                 << "密码长度最小为6，最大为16！" << 5;
    QTest::newRow("repeat empty") << old << "abcdef" << "" << "id1003" << "确认密码"
                                  << "请再输入一遍管理员新密码！" << 5;
    // The comparison of new and repeated password is case-sensitive.
    QTest::newRow("repeat differs in case") << old << "abcdef" << "ABCDEF" << "id1003" << "确认密码"
                                            << "两次输入的密码不一致，请重新输入！" << 6;
    QTest::newRow("old wrong") << "not-the-password" << "abcdef" << "abcdef" << "id1001"
                               << "旧密码" << "管理员旧密码不正确，请重新输入！" << 6;
}

// Any balloon ends the wait; its anchor then shows which check fired, and fields, stored password
// and the empty recorder show that a refusal touches nothing and opens no message box.
void TestPagesPassword::refused()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, repeated);
    QFETCH(QString, anchor);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, icon);

    const QString before = storedPassword();
    type(oldPassword, newPassword, repeated);
    QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("id1027")), Qt::LeftButton);

    // The old password is checked by the core off the event loop: wait for the balloon.
    QTRY_VERIFY_WITH_TIMEOUT(CBalloonTip::Current() != nullptr, 20000);
    const CBalloonTip *tip = CBalloonTip::Current();
    QCOMPARE(tip->Anchor()->objectName(), anchor);
    QCOMPARE(tip->Title(), title);
    QCOMPARE(tip->Text(), text);
    QCOMPARE(tip->IconNumber(), icon);

    QCOMPARE(field("id1001")->text(), oldPassword);
    QCOMPARE(field("id1002")->text(), newPassword);
    QCOMPARE(field("id1003")->text(), repeated);
    QCOMPARE(storedPassword(), before);
    QVERIFY(m_boxes->requests.isEmpty());
}

// 6 and 16 bytes are the accepted bounds next to the refused 5 and 17; 密码ab reaches 6 bytes in
// four characters, and reusing the current password is allowed.
void TestPagesPassword::accepted_data()
{
    QTest::addColumn<QString>("newPassword");
    QTest::newRow("6 bytes") << "abcdef";
    QTest::newRow("16 bytes") << "abcdefghijklmnop";
    QTest::newRow("2 Chinese + 2 = 6 bytes") << "密码ab";
    QTest::newRow("same as the old one") << ServerFixture::adminPassword();
}

void TestPagesPassword::accepted()
{
    QFETCH(QString, newPassword);

    const QString before = storedPassword();
    type(ServerFixture::adminPassword(), newPassword, newPassword);
    QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("id1027")), Qt::LeftButton);

    // Success shows exactly one Information box, with its caption and text checked below.
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes->requests.size(), 1, 20000);
    QCOMPARE(m_boxes->requests[0].text, QStringLiteral("管理员密码修改成功！"));
    QCOMPARE(m_boxes->requests[0].caption, QStringLiteral("成功提示"));
    QCOMPARE(m_boxes->requests[0].icon, MessageIcon::Information);

    for (const char *id : {"id1001", "id1002", "id1003"})
        QVERIFY(field(id)->text().isEmpty());
    // The three password fields are emptied while id1026 still shows the administrator's name.
    QCOMPARE(field("id1026")->text(), ServerFixture::adminName());

    const QString stored = storedPassword();
    QVERIFY(stored != before);   // a fresh salt even for the same password
    // The new value passes both VerifyPassword on the raw column and CheckUserPassword over a new
    // CDbSQLite connection.
    QVERIFY(VerifyPassword(stored, newPassword));
    CDbSQLite db;
    QVERIFY(db.Open());
    QCOMPARE(CheckUserPassword(db, ServerFixture::adminName(), newPassword),
             PasswordCheckResult::PasswordOk);
}

void TestPagesPassword::closingTheSheetClearsTypedPasswords_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

// Whether closed with OK or Cancel, the sheet ends with that result and all three typed fields are
// empty; the page is still readable after closing because the sheet object lives until the end of
// the test.
void TestPagesPassword::closingTheSheetClearsTypedPasswords()
{
    QFETCH(bool, ok);
    CDunmoorSettingsSheet sheet(*m_server->core);
    sheet.SetStartPage(CDunmoorSettingsSheet::kSetPswPage);
    sheet.show();
    CSetPswFormPage *page = sheet.SetPswPage();
    for (const char *id : {"id1001", "id1002", "id1003"})
        page->findChild<QLineEdit *>(QString::fromLatin1(id))->setText(QStringLiteral("typed"));
    if (ok)
        sheet.accept();
    else
        sheet.reject();
    QCOMPARE(sheet.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    for (const char *id : {"id1001", "id1002", "id1003"})
        QVERIFY(page->findChild<QLineEdit *>(QString::fromLatin1(id))->text().isEmpty());
}

QTEST_MAIN(TestPagesPassword)
#include "tst_pages_password.moc"
