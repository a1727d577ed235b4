// The settings sheet frame: page names on the left, the start page of each opening, which
// pages were shown (only those write their settings on OK), and OK that a page may refuse.
#include "CAdvancedPropertySheet.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class PropertySheetTest : public QObject
{
    Q_OBJECT

private slots:
    void clientSheetOrderAndStartPage_data();
    void clientSheetOrderAndStartPage();
    void tracksPagesShownPerOpening();
    void okHandlerMayKeepSheetOpen();
    void closeButtonCountsAsCancel();
};

// The client's sheet as its main window builds it.
static std::unique_ptr<CAdvancedPropertySheet> ClientSheet()
{
    // The title passed here becomes the window title.
    auto sheet = std::make_unique<CAdvancedPropertySheet>(QStringLiteral("高级设置"));
    for (const char *name : {"个人公告", "密码修改", "系统设置"})
        sheet->AddPage(new QLabel(QString::fromUtf8(name)), QString::fromUtf8(name));
    return sheet;
}

static QStringList ListedNames(CAdvancedPropertySheet &sheet)
{
    // Finds the left-hand list by its object name sheetPageList; it holds one item per added page.
    auto *list = sheet.findChild<QListWidget *>("sheetPageList");
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

void PropertySheetTest::clientSheetOrderAndStartPage_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QString>("shownPage");
    // The row names carry the menu captions, while the number column is the start index the sheet
    // receives.
    QTest::newRow("个人公告(&P)") << 0 << "个人公告";
    QTest::newRow("密码修改(&X)") << 1 << "密码修改";
    QTest::newRow("系统设置(&S)") << 2 << "系统设置";
    // Index 7 is past the three pages, so the sheet opens on page 0.
    QTest::newRow("out of range falls back to the first") << 7 << "个人公告";
}

void PropertySheetTest::clientSheetOrderAndStartPage()
{
    QFETCH(int, startPage);
    QFETCH(QString, shownPage);
    auto sheet = ClientSheet();
    sheet->SetStartPage(startPage);
    sheet->open();
    QCOMPARE(sheet->windowTitle(), QString("高级设置"));
    QCOMPARE(ListedNames(*sheet), (QStringList{"个人公告", "密码修改", "系统设置"}));
    auto *list = sheet->findChild<QListWidget *>("sheetPageList");
    // The page list is 80 pixels wide and lies entirely to the left of the pages' container.
    QCOMPARE(list->width(), 80);
    QVERIFY(list->geometry().right() < sheet->GetPage(0)->parentWidget()->geometry().left());
    QCOMPARE(qobject_cast<QLabel *>(sheet->GetPage(sheet->GetActiveIndex()))->text(), shownPage);
    QVERIFY(sheet->GetPage(sheet->GetActiveIndex())->isVisible());
    QCOMPARE(list->currentItem()->text(), shownPage);
    // OK and Cancel only.
    QStringList buttons;
    // Each button is described as its objectName plus its text and then sorted, so the check does
    // not depend on child order; only id1 and id2 may exist.
    for (QPushButton *button : sheet->findChildren<QPushButton *>())
        buttons << button->objectName() + " " + button->text();
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"id1 确定", "id2 取消"}));
}

void PropertySheetTest::tracksPagesShownPerOpening()
{
    auto sheet = ClientSheet();
    // pageFirstShown fires the first time a given page is shown during a single opening.
    QSignalSpy firstShown(sheet.get(), &CAdvancedPropertySheet::pageFirstShown);
    sheet->SetStartPage(1);
    sheet->open();
    // Opening shows the start page, so that page is recorded at once.
    QCOMPARE(sheet->ShownPages(), QList<int>{1});
    auto *list = sheet->findChild<QListWidget *>("sheetPageList");
    list->setCurrentRow(2);
    // Going back to page 1 adds nothing new: each page appears once, in the order it was first
    // shown.
    list->setCurrentRow(1);
    QCOMPARE(sheet->ShownPages(), (QList<int>{1, 2}));
    QCOMPARE(firstShown.count(), 2);  // a page loads once per opening
    QVERIFY(!sheet->WasPageShown(0));
    // id1 is OK, and clicking it accepts the sheet.
    sheet->findChild<QPushButton *>("id1")->click();
    QCOMPARE(sheet->result(), int(QDialog::Accepted));
    QCOMPARE(sheet->ShownPages(), (QList<int>{1, 2}));  // still known after closing

    // The next opening starts afresh, at its own start page.
    firstShown.clear();
    // A new opening clears both the shown list and the first-shown state, so only the new start
    // page counts.
    sheet->SetStartPage(0);
    sheet->open();
    QCOMPARE(sheet->ShownPages(), QList<int>{0});
    QCOMPARE(firstShown.count(), 1);
    // SetActivePage changes the page from code and is recorded the same way as a click in the
    // list.
    sheet->SetActivePage(2);
    QCOMPARE(sheet->GetActiveIndex(), 2);
    QCOMPARE(sheet->ShownPages(), (QList<int>{0, 2}));
    sheet->reject();
}

// The OK handler runs on every OK click: false keeps the sheet open and true lets it accept.
void PropertySheetTest::okHandlerMayKeepSheetOpen()
{
    auto sheet = ClientSheet();
    int asked = 0;
    bool allow = false;
    sheet->SetOkHandler([&] {
        ++asked;
        return allow;
    });
    sheet->open();
    QPushButton *ok = sheet->findChild<QPushButton *>("id1");
    ok->click();
    QVERIFY(sheet->isVisible());
    allow = true;
    ok->click();
    QVERIFY(!sheet->isVisible());
    QCOMPARE(sheet->result(), int(QDialog::Accepted));
    QCOMPARE(asked, 2);
}

void PropertySheetTest::closeButtonCountsAsCancel()
{
    auto sheet = ClientSheet();
    bool asked = false;
    // Returns the assignment's value, true, while asked also records whether the handler ran at
    // all.
    sheet->SetOkHandler([&] { return asked = true; });
    sheet->open();
    // close() ends the dialog as rejected without ever calling the OK handler.
    sheet->close();
    QCOMPARE(sheet->result(), int(QDialog::Rejected));
    QVERIFY(!asked);
}

QTEST_MAIN(PropertySheetTest)
#include "tst_PropertySheet.moc"
