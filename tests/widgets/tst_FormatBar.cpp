// The format bar and its colour button: every change reaches the input box's typing format and
// the person's settings section at once; start-up loads the section or writes first-use values.
#include "CColorPopup.h"
#include "CFormatBar.h"
#include "CIniFile.h"
#include "CRichEditCtrlEx.h"
#include "CSkinColorButton.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Qt Test runs init before every test function and every data row, so each row starts with an
// empty users.ini in a new temporary directory.
class FormatBarTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void eachChangeReachesInputBoxAndSettings_data();
    void eachChangeReachesInputBoxAndSettings();
    void togglingTwiceRestores();
    void firstUseWritesDefaults_data();
    void firstUseWritesDefaults();
    void loadsStoredSectionByPrefix_data();
    void loadsStoredSectionByPrefix();
    void colourPaletteEntries();
    void otherColoursOpensFullDialog();

private:
    // init replaces this before every row, which deletes the previous directory together with the
    // settings file inside it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Returns a new handle on each call, so the tests read back what the bar wrote through a
    // separate object instead of sharing one with the bar.
    CIniFile Ini() const { return CIniFile(m_dir->filePath("users.ini")); }
};

void FormatBarTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// Any name other than server falls back to the client configuration.
static FormatBarConfig ConfigFor(const QString &program)
{
    return program == "server" ? FormatBarConfig::Server() : FormatBarConfig::Client();
}

// A change as a person makes it: "font N", "size N", "bold", "italic", "underline",
// "automatic" (the palette's 默认值) or "cell N" (a palette colour).
static void MakeChange(CFormatBar &bar, const QString &change)
{
    // Splits on single spaces, so for font, size and cell changes parts[1] holds the number.
    const QStringList parts = change.split(' ');
    if (parts[0] == "font") {
        bar.FontList()->setCurrentIndex(parts[1].toInt());
    } else if (parts[0] == "size") {
        // Selects by the shown text, so "size 14" picks the entry that reads 14, not index 14.
        bar.SizeList()->setCurrentIndex(bar.SizeList()->findText(parts[1]));
    } else if (parts[0] == "bold") {
        QTest::mouseClick(bar.BoldButton(), Qt::LeftButton);
    } else if (parts[0] == "italic") {
        QTest::mouseClick(bar.ItalicButton(), Qt::LeftButton);
    } else if (parts[0] == "underline") {
        QTest::mouseClick(bar.UnderlineButton(), Qt::LeftButton);
    } else {
        // Any word not matched above is taken as a palette choice; OpenPalette returns the popup,
        // whose entries are then found by object name.
        CColorPopup *palette = bar.ColorButton()->OpenPalette();
        // automatic maps to the button named automaticEntry and anything else to colorCellN, so
        // "cell 13" clicks colorCell13.
        const QString entry = parts[0] == "automatic" ? QString("automaticEntry") : "colorCell" + parts[1];
        QTest::mouseClick(palette->findChild<QToolButton *>(entry), Qt::LeftButton);
    }
}

void FormatBarTest::eachChangeReachesInputBoxAndSettings_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    // Every change is added once per program, giving two rows per change with names such as
    // "server bold".
    for (const QString program : {"server", "client"}) {
        // addRow builds the row name from the program and the change label, and the lambda hands
        // the row back so the four columns can be streamed onto it.
        const auto row = [&program](const char *name) -> QTestData & { return QTest::addRow("%s %s", qPrintable(program), name); };
        // "font 3" selects index 3 of the font list, and the stored value expected for it is that
        // entry's face name.
        row("font 微软雅黑") << program << "font 3" << "FontName" << "微软雅黑";
        row("size 14") << program << "size 14" << "FontSize" << "14";
        row("bold") << program << "bold" << "IsBold" << "1";
        row("italic") << program << "italic" << "IsItalic" << "1";
        row("underline") << program << "underline" << "IsUnderline" << "1";
        // Colours are kept as 0x00BBGGRR, as the conversion in the test reads them, so 0xFF0000 is
        // blue; the INI holds it as a decimal string.
        row("palette blue") << program << "cell 13" << "FontColor" << QString::number(0xFF0000);
        // The automatic entry stores the program's default colour: 255 (red) for the server and 0
        // (black) for the client, the same values firstUseWritesDefaults expects.
        row("默认值") << program << "automatic" << "FontColor" << (program == "server" ? "255" : "0");
    }
}

void FormatBarTest::eachChangeReachesInputBoxAndSettings()
{
    QFETCH(QString, program);
    QFETCH(QString, change);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    CRichEditCtrlEx input;
    CFormatBar bar(ConfigFor(program));
    // The input box and settings are attached before LoadSettings, so loading can both read the
    // section and apply the format to the box.
    bar.SetInputBox(&input);
    bar.SetSettings(Ini(), "小王");
    // On a fresh directory this writes the first-use values, so every change below starts from
    // known defaults.
    bar.LoadSettings();
    if (key == "FontColor")  // start from another colour so the automatic entry is a change
        bar.ColorButton()->SetChosenColor(0x00FF00);
    // Snapshot used below to prove that the change actually altered the bar's font.
    const ChatFont before = bar.CurrentFont();

    MakeChange(bar, change);
    // The file is read back straight after the change, so the bar must write each change at once,
    // not on closing.
    QCOMPARE(Ini().ReadString("小王", key), stored);

    // The typing format carries exactly the bar's font, the untouched attributes included.
    const ChatFont font = bar.CurrentFont();
    QVERIFY(font != before);
    const QTextCharFormat format = input.currentCharFormat();
    QCOMPARE(format.fontFamilies().toStringList(), QStringList{font.faceName});
    QCOMPARE(format.fontPointSize(), qreal(font.pointSize));
    QCOMPARE(format.fontWeight() == QFont::Bold, font.bold);
    QCOMPARE(format.fontItalic(), font.italic);
    QCOMPARE(format.fontUnderline(), font.underline);
    // Converts 0x00BBGGRR: the low byte is red, the next byte green and the high byte blue, so
    // 0x0000FF gives QColor(255, 0, 0).
    QCOMPARE(format.foreground().color(),
             QColor(int(font.color & 0xff), int((font.color >> 8) & 0xff), int(font.color >> 16)));

    // What is typed next appears in that format.
    QTest::keyClicks(&input, "x");
    QTextCursor cursor(input.document());
    // With no selection, charFormat at position 1 reports the character before it, which is the x
    // just typed at position 0.
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontFamilies().toStringList(), QStringList{font.faceName});
    QCOMPARE(cursor.charFormat().fontPointSize(), qreal(font.pointSize));
}

// Two clicks on bold return it to off, and the off state is still written to the section as 0.
void FormatBarTest::togglingTwiceRestores()
{
    CRichEditCtrlEx input;
    CFormatBar bar(FormatBarConfig::Client());
    bar.SetInputBox(&input);
    bar.SetSettings(Ini(), "u");
    bar.LoadSettings();
    MakeChange(bar, "bold");
    MakeChange(bar, "bold");
    QCOMPARE(Ini().ReadString("u", "IsBold"), QString("0"));
    QVERIFY(input.currentCharFormat().fontWeight() != QFont::Bold);
    QVERIFY(!bar.CurrentFont().bold);
}

void FormatBarTest::firstUseWritesDefaults_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("color");
    // Only the default colour differs between the two programs.
    QTest::newRow("server") << "server" << "255";
    QTest::newRow("client") << "client" << "0";
}

void FormatBarTest::firstUseWritesDefaults()
{
    QFETCH(QString, program);
    QFETCH(QString, color);
    CRichEditCtrlEx input;
    CFormatBar bar(ConfigFor(program));
    bar.SetInputBox(&input);
    bar.SetSettings(Ini(), "Admin");
    // LoadSettings returns false when the section did not exist yet, after it has written the
    // defaults.
    QVERIFY(!bar.LoadSettings());

    QStringList keys, values;
    Ini().ReadSection("Admin", keys, values);
    // QStringList comparison is order-sensitive, so this also checks the order in which the
    // defaults are written.
    QCOMPARE(keys, (QStringList{"FontName", "FontSize", "IsBold", "IsItalic", "IsUnderline", "FontColor"}));
    QCOMPARE(values, (QStringList{"宋体", "10", "0", "0", "0", color}));
    const ChatFont font = bar.CurrentFont();
    QCOMPARE(font.faceName, QString("宋体"));
    QCOMPARE(font.pointSize, 10);
    // The stored decimal string converts straight to the font's colour value.
    QCOMPARE(font.color, color.toUInt());
    QCOMPARE(input.currentCharFormat().fontPointSize(), 10.0);

    // Names differing in case share the section.
    CFormatBar again(ConfigFor(program));
    // No input box is attached here, yet LoadSettings still finds the section written under Admin
    // and returns true.
    again.SetSettings(Ini(), "admin");
    QVERIFY(again.LoadSettings());
}

// Stored values are matched against list entries as prefixes: a stored size 2 shows 20 and 1 shows
// 10, while a value that no entry starts with leaves the lists where they were.
void FormatBarTest::loadsStoredSectionByPrefix_data()
{
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedSize");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("shownSize");
    QTest::newRow("exact") << "黑体" << "14" << "黑体" << "14";
    QTest::newRow("first entry found last") << "宋体" << "8" << "宋体" << "8";
    QTest::newRow("2 selects 20") << "微" << "2" << "微软雅黑" << "20";
    QTest::newRow("1 selects 10") << "楷体" << "1" << "楷体" << "10";
    // Neither Arial nor 99 begins any entry, so the lists keep index 1, set before loading, which
    // the server lists show as the expected face and 9.
    QTest::newRow("no match leaves lists") << "Arial" << "99" << "楷体" << "9";
}

void FormatBarTest::loadsStoredSectionByPrefix()
{
    QFETCH(QString, storedName);
    QFETCH(QString, storedSize);
    QFETCH(QString, shownName);
    QFETCH(QString, shownSize);
    // Written through the same handle the bar receives, into the lower-case section u.
    CIniFile ini = Ini();
    ini.WriteString("u", "FontName", storedName);
    ini.WriteString("u", "FontSize", storedSize);
    // IsBold is left out of the section, and the bar must then show bold unchecked.
    ini.WriteInt("u", "IsItalic", 1);
    ini.WriteInt("u", "FontColor", 0x123456);

    CRichEditCtrlEx input;
    CFormatBar bar(FormatBarConfig::Server());
    bar.FontList()->setCurrentIndex(1);  // what the lists show before loading
    bar.SizeList()->setCurrentIndex(1);
    bar.SetInputBox(&input);
    // Upper-case U must find the lower-case u section, as Admin and admin do above.
    bar.SetSettings(ini, "U");
    QVERIFY(bar.LoadSettings());
    QCOMPARE(bar.FontList()->currentText(), shownName);
    QCOMPARE(bar.SizeList()->currentText(), shownSize);
    QVERIFY(bar.ItalicButton()->isChecked() && !bar.BoldButton()->isChecked());
    QCOMPARE(bar.CurrentFont().color, quint32(0x123456));
    QCOMPARE(input.currentCharFormat().fontFamilies().toStringList(), QStringList{shownName});
    QVERIFY(input.currentCharFormat().fontItalic());
    // Loading writes nothing back.
    QCOMPARE(ini.ReadString("u", "FontName"), storedName);
}

// Before any choice the button reports the automatic sentinel, and its palette lays cells out ten
// to a row.
void FormatBarTest::colourPaletteEntries()
{
    CFormatBar bar(FormatBarConfig::Client());
    CSkinColorButton *button = bar.ColorButton();
    QCOMPARE(button->objectName(), QString("id1033"));
    QCOMPARE(button->GetColor(), CSkinColorButton::kAutomatic);
    QCOMPARE(button->GetColumnsNumber(), 10);
    // Counts colorChosen emissions; one cell click must produce exactly one.
    QSignalSpy chosen(button, &CSkinColorButton::colorChosen);
    // A real click on the button, so the button's own click handling opens the popup, which
    // CurrentPalette then returns.
    QTest::mouseClick(button, Qt::LeftButton);
    CColorPopup *palette = button->CurrentPalette();
    QVERIFY(palette && palette->isVisible());
    QCOMPARE(palette->findChild<QToolButton *>("automaticEntry")->text(), QString("默认值"));
    QCOMPARE(palette->findChild<QToolButton *>("otherEntry")->text(), QString("其余颜色"));
    // Ten cells to a row: cell 10 starts the second row below cell 0.
    auto *cell0 = palette->findChild<QToolButton *>("colorCell0");
    auto *cell9 = palette->findChild<QToolButton *>("colorCell9");
    auto *cell10 = palette->findChild<QToolButton *>("colorCell10");
    QCOMPARE(cell10->x(), cell0->x());
    QVERIFY(cell10->y() > cell0->y());
    QCOMPARE(cell9->y(), cell0->y());
    QTest::mouseClick(palette->findChild<QToolButton *>("colorCell16"), Qt::LeftButton);  // red
    QCOMPARE(chosen.count(), 1);
    // Red in the 0x00BBGGRR layout is 0x0000FF.
    QCOMPARE(button->GetColor(), quint32(0x0000FF));
    // QTRY_VERIFY keeps processing events until its timeout, which allows for the popup closing
    // after the click has returned.
    QTRY_VERIFY(!button->CurrentPalette());
}

// The otherEntry opens a QColorDialog that is a child of the colour button, and accepting that
// dialog applies the colour the way a palette cell does.
void FormatBarTest::otherColoursOpensFullDialog()
{
    CRichEditCtrlEx input;
    CFormatBar bar(FormatBarConfig::Server());
    bar.SetInputBox(&input);
    bar.SetSettings(Ini(), "admin");
    bar.LoadSettings();
    CColorPopup *palette = bar.ColorButton()->OpenPalette();
    QTest::mouseClick(palette->findChild<QToolButton *>("otherEntry"), Qt::LeftButton);
    QColorDialog *dialog = nullptr;
    // Polls until the dialog exists and is visible; the assignment inside the condition keeps the
    // pointer for the lines that follow.
    QTRY_VERIFY((dialog = bar.ColorButton()->findChild<QColorDialog *>("fullColorDialog")) && dialog->isVisible());
    // Red 0x12, green 0x34 and blue 0x56 pack into 0x00BBGGRR as 0x563412.
    dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
    dialog->accept();
    QCOMPARE(bar.CurrentFont().color, quint32(0x563412));
    // Read from the lower-case section name that was given to SetSettings.
    QCOMPARE(Ini().ReadInt("admin", "FontColor"), 0x563412);
}

QTEST_MAIN(FormatBarTest)
#include "tst_FormatBar.moc"
