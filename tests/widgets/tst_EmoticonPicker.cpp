// The emoticon button and its grid: layout above the button, numbering after missing files,
// choosing a picture into the input box, closing without a choice, and the hovered cell's look.
#include "CBmpContainer.h"
#include "CBmpPicker.h"
#include "CInnerButton.h"
#include "CRichEditCtrlEx.h"
#include "WidgetTestHelpers.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

class EmoticonPickerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void gridLayout_data();
    void gridLayout();
    void missingFileShiftsNumbers();
    void choosingCellInsertsAtCaret();
    void closingWithoutChoice_data();
    void closingWithoutChoice();
    void keysAndEmptyListOpenNothing();
    void hoveredCellLook_data();
    void hoveredCellLook();

private:
    // A window with an input box and the picker below it, shown.
    struct Window {
        // Parent of the layout, so the input box and the picker added to it are deleted together
        // with it.
        QWidget widget;
        CRichEditCtrlEx *input;
        CBmpPicker *picker;
    };
    // Returns nullptr when the window is never exposed, which each test checks with QVERIFY.
    std::unique_ptr<Window> MakeWindow(const QList<QImage> &pictures);
};

void EmoticonPickerTest::init()
{
    // init runs before every test function. It makes sure img exists and then empties it, so
    // picture files written by one test, such as the numbered bitmaps or the mark, never reach
    // another.
    QDir().mkpath("img");
    for (const QString &name : QDir("img").entryList(QDir::Files))
        QFile::remove("img/" + name);
}

std::unique_ptr<EmoticonPickerTest::Window> EmoticonPickerTest::MakeWindow(const QList<QImage> &pictures)
{
    auto window = std::make_unique<Window>();
    auto *layout = new QVBoxLayout(&window->widget);
    window->input = new CRichEditCtrlEx;
    window->picker = new CBmpPicker;
    layout->addWidget(window->input);
    layout->addWidget(window->picker);
    for (const QImage &picture : pictures)
        window->picker->AddBitmap(picture);
    window->picker->SetInputBox(window->input);
    // The window stands 300 pixels down, leaving room for the grid, which opens above the button.
    window->widget.setGeometry(300, 300, 300, 200);
    window->widget.show();
    // Mapping to global coordinates and simulated clicks need a window that is actually exposed.
    if (!QTest::qWaitForWindowExposed(&window->widget))
        return nullptr;
    return window;
}

void EmoticonPickerTest::gridLayout_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("firstSize");
    QTest::addColumn<int>("rows");
    // Rows hold ten cells, so 20 pictures fill two rows exactly, 21 need a third, and 3 fit in
    // one.
    QTest::newRow("20 pictures") << 20 << QSize(24, 24) << 2;
    QTest::newRow("21 pictures") << 21 << QSize(24, 24) << 3;
    QTest::newRow("3 pictures") << 3 << QSize(24, 24) << 1;
    // With a 30x20 first picture and the rest 24x24, the cells take the first picture's size and
    // become 34x24.
    QTest::newRow("cells sized after a larger first picture") << 12 << QSize(30, 20) << 2;
}

void EmoticonPickerTest::gridLayout()
{
    QFETCH(int, count);
    QFETCH(QSize, firstSize);
    QFETCH(int, rows);
    QList<QImage> pictures = MakePictures(count);
    // Only picture 0 gets firstSize; the others stay 24x24.
    pictures[0] = MakePictures(1, firstSize).first();
    auto window = MakeWindow(pictures);
    QVERIFY(window);
    QTest::mouseClick(window->picker, Qt::LeftButton);
    CBmpContainer *popup = window->picker->CurrentPopup();
    QVERIFY(popup && popup->isVisible());

    // A cell is the picture plus 2 pixels on every side, so 24x24 gives 28x28.
    const QSize cell = firstSize + QSize(4, 4);
    QCOMPARE(popup->Rows(), rows);
    QCOMPARE(popup->CellSize(), cell);
    // Directly above the button, left-aligned with it.
    const QPoint pickerTopLeft = window->picker->mapToGlobal(QPoint(0, 0));
    // For 20 pictures of 24x24, the grid is 280 wide and 2*28+2 = 58 high, with its bottom edge on
    // the picker's top edge.
    QCOMPARE(popup->geometry(), QRect(pickerTopLeft.x(), pickerTopLeft.y() - (rows * cell.height() + 2),
                                      10 * cell.width(), rows * cell.height() + 2));
    QCOMPARE(popup->Cells().size(), count);
    for (int i = 0; i < count; ++i) {
        // Cell i sits in column i%10 and row i/10, inset by 2; for example, i=13 gives (3*28+2,
        // 1*28+2) = (86, 30), at the first picture's size.
        const QRect expected((i % 10) * cell.width() + 2, (i / 10) * cell.height() + 2, firstSize.width(),
                             firstSize.height());
        QCOMPARE(popup->Cells()[i]->geometry(), expected);
        // Object names count from 10000, so cell 0 is id10000.
        QCOMPARE(popup->Cells()[i]->objectName(), QString("id%1").arg(10000 + i));
    }
}

void EmoticonPickerTest::missingFileShiftsNumbers()
{
    const QList<QImage> files = MakePictures(20);
    // File 3 is never written, so nineteen bitmaps exist.
    for (int i = 1; i <= 20; ++i)
        if (i != 3)
            QVERIFY(files[i - 1].save(QString("img/%1.bmp").arg(i), "BMP"));
    // Opening for writing leaves 7.bmp as an empty file.
    QFile("img/7.bmp").open(QIODevice::WriteOnly);  // present but not a picture: skipped too
    CBmpPicker picker;
    // The count of 18 is the 20 files less 3 and 7, so the empty name adds nothing.
    picker.AddBitmapFile(QString());
    picker.AddStandardBitmaps();
    QCOMPARE(picker.GetPictureCount(), 18);
    QCOMPARE(picker.GetPictures()[1].pixel(0, 0), files[1].pixel(0, 0));  // file 2
    // Pictures are numbered by their position in the loaded list. Each missing file therefore
    // shifts the later ones down: file 4 becomes picture 2, and file 8 becomes 8-1-2 = 5.
    QCOMPARE(picker.GetPictures()[2].pixel(0, 0), files[3].pixel(0, 0));  // file 4 is picture 2
    QCOMPARE(picker.GetPictures()[5].pixel(0, 0), files[7].pixel(0, 0));  // file 8 is picture 5

    // A code for picture 3 from a sender with the full set shows file 5's image here.
    CRichEditCtrlEx transcript;
    // Here picture 3 is file 5, because the loaded pictures 0 to 3 are files 1, 2, 4 and 5.
    transcript.AppendMessage("{3}", ChatFont(), picker.GetPictures());
    const QString name = FormatOfBlock(transcript, 0).toImageFormat().name();
    // The image format only names a document resource, so the picture itself is looked up by that
    // name.
    const QImage shown = transcript.document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    QCOMPARE(shown.pixel(0, 0), files[4].pixel(0, 0));
}

void EmoticonPickerTest::choosingCellInsertsAtCaret()
{
    auto window = MakeWindow(MakePictures(20));
    QVERIFY(window);
    window->input->setPlainText("abcdef");
    QTextCursor cursor = window->input->textCursor();
    // Selecting positions 2 to 4 ("cd") makes the chosen picture replace the selection, giving
    // "ab{15}ef".
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    window->input->setTextCursor(cursor);
    QSignalSpy chosen(window->picker, &CBmpPicker::pictureChosen);

    QTest::mouseClick(window->picker, Qt::LeftButton);
    QPointer<CBmpContainer> popup = window->picker->CurrentPopup();
    QVERIFY(popup);
    // Cell 15 is the sixth cell of the second row.
    QTest::mouseClick(popup->Cells()[15], Qt::LeftButton);

    QCOMPARE(window->input->GetEncodedText(), QString("ab{15}ef"));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toInt(), 15);
    QCOMPARE(window->picker->GetSelected(), 15);
    QVERIFY(!window->picker->IsOpen());
    QVERIFY(!window->picker->isDown());
    // The grid is not destroyed at once, so the check retries until the QPointer turns null.
    QTRY_VERIFY(popup.isNull());
    // The next opening builds a new grid.
    QTest::mouseClick(window->picker, Qt::LeftButton);
    QVERIFY(window->picker->CurrentPopup() && window->picker->IsOpen());
}

void EmoticonPickerTest::closingWithoutChoice_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("second click on the button") << "picker";
    QTest::newRow("click in the input box") << "input";
    QTest::newRow("Escape") << "escape";
}

void EmoticonPickerTest::closingWithoutChoice()
{
    QFETCH(QString, how);
    auto window = MakeWindow(MakePictures(20));
    QVERIFY(window);
    window->input->setPlainText("text");
    QSignalSpy chosen(window->picker, &CBmpPicker::pictureChosen);
    QTest::mouseClick(window->picker, Qt::LeftButton);
    QPointer<CBmpContainer> popup = window->picker->CurrentPopup();
    QVERIFY(popup && window->picker->isDown());
    // While the grid is open, OpenPopup returns false and no second grid is made.
    QVERIFY(!window->picker->OpenPopup());  // while open, opening again does nothing

    // Through the window system, as a real click: the open grid sees it first.
    QWindow *windowHandle = window->widget.windowHandle();
    if (how == "picker")
        QTest::mouseClick(windowHandle, Qt::LeftButton, {}, window->picker->mapTo(&window->widget, QPoint(5, 5)));
    else if (how == "input")
        QTest::mouseClick(windowHandle, Qt::LeftButton, {}, window->input->mapTo(&window->widget, QPoint(20, 20)));
    else
        QTest::keyClick(popup, Qt::Key_Escape);

    // Each way of closing must destroy the grid, release the button and leave the text untouched.
    QTRY_VERIFY(popup.isNull());
    QVERIFY(!window->picker->IsOpen());
    QVERIFY(!window->picker->isDown());
    // A click on the button that closes the grid must not reopen it.
    QVERIFY(!window->picker->CurrentPopup());  // the second click did not open a new grid
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(window->input->GetEncodedText(), QString("text"));
}

void EmoticonPickerTest::keysAndEmptyListOpenNothing()
{
    auto window = MakeWindow(MakePictures(2));
    QVERIFY(window);
    window->picker->setFocus();
    // Return and Space on the focused button do not open the grid; only a click does.
    QTest::keyClick(window->picker, Qt::Key_Return);
    QTest::keyClick(window->picker, Qt::Key_Space);
    QVERIFY(!window->picker->IsOpen());

    // With no pictures, a click opens nothing at all.
    auto empty = MakeWindow({});
    QVERIFY(empty);
    QTest::mouseClick(empty->picker, Qt::LeftButton);
    QVERIFY(!empty->picker->IsOpen());
    QVERIFY(!empty->picker->CurrentPopup());
}

void EmoticonPickerTest::hoveredCellLook_data()
{
    QTest::addColumn<bool>("markPresent");
    QTest::newRow("with the mark file") << true;
    QTest::newRow("mark file missing") << false;
}

void EmoticonPickerTest::hoveredCellLook()
{
    QFETCH(bool, markPresent);
    const QRgb markColor = qRgb(0xD0, 0xE0, 0xFF);
    if (markPresent) {
        QImage mark(24, 24, QImage::Format_RGB32);
        mark.fill(markColor);
        QVERIFY(mark.save("img/InnerButtonMark.bmp", "BMP"));
    }
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(qRgb(0x80, 0xF0, 0x40));
    CInnerButton cell;
    cell.SetBitmap(picture);
    cell.resize(24, 24);

    const QImage plain = cell.grab().toImage();
    // Without hover, the picture fills the cell from the centre to the corner, with no outline.
    QCOMPARE(plain.pixel(12, 12), picture.pixel(0, 0));
    QCOMPARE(plain.pixel(0, 0), picture.pixel(0, 0));

    // All three positions are the same point, and the event goes straight to the cell, so no real
    // pointer is needed.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&cell, &enter);
    QVERIFY(cell.IsHovering());
    const QImage hovered = cell.grab().toImage();
    QCOMPARE(hovered.pixel(0, 0), qRgb(79, 107, 160));  // the outline
    // The mark is combined with the picture by a bitwise AND: 0x80F040 & 0xD0E0FF = 0x80E040.
    // Without the mark file, the picture shows unchanged.
    const QRgb expected = markPresent ? (picture.pixel(0, 0) & markColor) : picture.pixel(0, 0);
    QCOMPARE(hovered.pixel(12, 12), expected);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&cell, &leave);
    // After Leave, the whole grab must match the plain one, so hovering leaves no trace.
    QCOMPARE(cell.grab().toImage(), plain);
}

QTEST_MAIN(EmoticonPickerTest)
#include "tst_EmoticonPicker.moc"
