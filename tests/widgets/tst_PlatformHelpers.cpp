// The small platform pieces both programs share: balloon tips, message boxes, the clipboard,
// the CJK face names, and lists without a horizontal scroll bar.
#include "CBalloonTip.h"
#include "CNoVerticalListCtrl.h"
#include "CjkFonts.h"
#include "Clipboard.h"
#include "MessageBox.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

class PlatformHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void balloonLeavesFocusAndText_data();
    void balloonLeavesFocusAndText();
    void balloonClosesWhenAnchorTyped();
    void balloonShownFromAnchorFilter();
    void messageBoxHandlerAnswersWithoutWindow();
    void postedMessageBoxDoesNotBlock();
    void clipboardText();
    void faceNamesRenderWithInstalledCjkFonts_data();
    void faceNamesRenderWithInstalledCjkFonts();
    void listNeverShowsHorizontalScrollBar();
};

// One row shows the tip on the focused edit itself; the other anchors it to a hidden zero-size
// edit at the button's centre, so that the tip points at a spot with no visible widget.
void PlatformHelpersTest::balloonLeavesFocusAndText_data()
{
    QTest::addColumn<bool>("hiddenAnchorAtButton");
    QTest::addColumn<int>("icon");
    QTest::newRow("warning on the edit") << false << int(CBalloonTip::kWarning);
    QTest::newRow("error on a hidden zero-size edit at a button") << true << int(CBalloonTip::kError);
}

void PlatformHelpersTest::balloonLeavesFocusAndText()
{
    QFETCH(bool, hiddenAnchorAtButton);
    QFETCH(int, icon);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit("typed text");
    auto *button = new QPushButton("登录");
    layout->addWidget(edit);
    layout->addWidget(button);
    // A child of the window but not in the layout, so the layout does not override the geometry
    // set below.
    auto *marker = new QLineEdit(&window);  // the hidden zero-size edit placed at the button
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Geometry is set only after the window is exposed, once the layout has placed the button.
    marker->setGeometry(QRect(button->geometry().center(), QSize(0, 0)));
    marker->hide();
    edit->setFocus();
    // The caret is put at 3 so the test can see that showing the tip leaves it there.
    edit->setCursorPosition(3);
    QTRY_VERIFY(edit->hasFocus());

    QWidget *anchor = hiddenAnchorAtButton ? static_cast<QWidget *>(marker) : edit;
    // Show returns the new tip and makes it the one Current reports.
    CBalloonTip *tip = CBalloonTip::Show(anchor, "输入限制", "只能输入300字节以内的文字！", icon);
    QVERIFY(tip && tip->isVisible());
    QCOMPARE(CBalloonTip::Current(), tip);
    QCOMPARE(tip->Title(), QString("输入限制"));
    QCOMPARE(tip->Text(), QString("只能输入300字节以内的文字！"));
    QCOMPARE(tip->IconNumber(), icon);
    // Showing the tip must not take focus: the edit keeps its focus, its text and its caret.
    QVERIFY(edit->hasFocus());
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), QString("typed text"));
    QCOMPARE(edit->cursorPosition(), 3);
    // It points at its anchor: just below the anchor's spot, horizontally near it.
    const QPoint spot = anchor->mapToGlobal(QPoint(0, anchor->height()));
    QCOMPARE(tip->geometry().top(), spot.y());
    QVERIFY(qAbs(tip->geometry().left() - spot.x()) <= 20);

    // A new balloon replaces the old one.
    QPointer<CBalloonTip> old = tip;
    CBalloonTip::Show(edit, "b", "c", CBalloonTip::kInfo);
    // Polls with events processed until the replaced tip is gone.
    QTRY_VERIFY(old.isNull());
    CBalloonTip::HideCurrent();
    QVERIFY(!CBalloonTip::Current());
}

// Typing into the anchor closes its tip, but the key still reaches the edit, which ends up holding
// a.
void PlatformHelpersTest::balloonClosesWhenAnchorTyped()
{
    QLineEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QPointer<CBalloonTip> tip = CBalloonTip::Show(&edit, "t", "x", CBalloonTip::kInfo);
    QCoreApplication::processEvents(); // the tip starts watching after the event that showed it
    QTest::keyClick(&edit, Qt::Key_A);
    QTRY_VERIFY(tip.isNull());
    QCOMPARE(edit.text(), QString("a"));
}

// A window that checks keys in its own filter and shows a tip from there must not loop.
void PlatformHelpersTest::balloonShownFromAnchorFilter()
{
    // calls counts the key presses the filter sees, and the cap of 50 bounds it; one key press
    // must yield exactly one call.
    struct TipOnKey : QObject {
        int calls = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && ++calls < 50)
                CBalloonTip::Show(static_cast<QWidget *>(watched), "t", "x", CBalloonTip::kWarning);
            return false;
        }
    } filter;
    QLineEdit edit;
    edit.installEventFilter(&filter);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClick(&edit, Qt::Key_A);
    // A single key press reached the filter only once, so showing a tip from inside the filter did
    // not feed the event back through it.
    QCOMPARE(filter.calls, 1);
    QVERIFY(CBalloonTip::Current());
    CBalloonTip::HideCurrent();
}

// A handler installed with SetMessageBoxHandler answers ShowMessageBox in place of a real box; the
// previous handler it returns is put back at the end.
void PlatformHelpersTest::messageBoxHandlerAnswersWithoutWindow()
{
    QList<MessageBoxRequest> seen;
    MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest &request) {
        seen << request;
        return QMessageBox::Cancel;
    });
    QWidget owner;
    // The text comes before the caption in the arguments, and the request fields checked below
    // show which is which.
    const auto answer = ShowMessageBox(&owner, "服务器开启中", "警告信息", MessageIcon::Warning,
                                       QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(answer, QMessageBox::Cancel);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].caption, QString("警告信息"));
    QCOMPARE(seen[0].text, QString("服务器开启中"));
    QCOMPARE(seen[0].icon, MessageIcon::Warning);
    QCOMPARE(seen[0].parent, &owner);
    QVERIFY(seen[0].modal);
    SetMessageBoxHandler(previous);
    // Only the owner may be a top-level widget, so no real box was created while the handler was
    // installed.
    QVERIFY(QApplication::topLevelWidgets().size() == 1);  // only the owner: no box was made
}

// PostMessageBox returns before the user answers, and the callback receives the pressed button
// later.
void PlatformHelpersTest::postedMessageBoxDoesNotBlock()
{
    QWidget owner;
    owner.show();
    QMessageBox::StandardButton pressed = QMessageBox::NoButton;
    PostMessageBox(&owner, "与服务器断开连接！", "错误提示", MessageIcon::Error,
                   [&](QMessageBox::StandardButton button) { pressed = button; });
    // Returned at once; the box is open and answers later.
    QMessageBox *box = owner.findChild<QMessageBox *>();
    // The box is created as a child of the owner, which is why findChild can find it.
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QString("错误提示"));
    QCOMPARE(box->text(), QString("与服务器断开连接！"));
    // MessageIcon::Error maps to QMessageBox::Critical.
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(pressed, QMessageBox::NoButton);
    // The callback has already run by the time click returns, so pressed can be checked straight
    // afterwards.
    box->button(QMessageBox::Ok)->click();
    QCOMPARE(pressed, QMessageBox::Ok);
}

void PlatformHelpersTest::clipboardText()
{
    // A round trip through the system clipboard.
    SetClipboardText("复制用户名");
    QCOMPARE(ClipboardText(), QString("复制用户名"));
}

void PlatformHelpersTest::faceNamesRenderWithInstalledCjkFonts_data()
{
    QTest::addColumn<QString>("face");
    // One data row per face name from ChatFaceNames, and each row is named after its face.
    for (const QString &face : ChatFaceNames())
        QTest::newRow(qPrintable(face)) << face;
}

void PlatformHelpersTest::faceNamesRenderWithInstalledCjkFonts()
{
    QFETCH(QString, face);
    ChatFont chat;
    chat.faceName = face;
    const QFont font = ChatFontToQFont(chat);
    // The requested family stays in the QFont even when the rendered family turns out to be a
    // different one.
    QCOMPARE(font.families(), QStringList{face});  // the name itself is kept
    const QString rendered = QFontInfo(font).family();
    // The resolved font must contain a glyph for the character in the comment, and the rendered
    // family name is printed if the check fails.
    QVERIFY2(QFontMetrics(font).inFont(QChar(0x4E2D)), qPrintable(rendered));  // 中
    // The family actually used must come from one of these CJK font families.
    QVERIFY2(rendered.contains("WenQuanYi") || rendered.contains("Noto") || rendered.contains("AR PL")
                 || rendered.contains("Droid"),
             qPrintable(rendered));
}

void PlatformHelpersTest::listNeverShowsHorizontalScrollBar()
{
    // The second column ends at 268 pixels, well past the 150-pixel width, yet no horizontal bar
    // may appear.
    CNoVerticalListCtrl list;
    list.InsertColumn("用户名", 140);
    list.InsertColumn("登录IP地址", 128);
    list.resize(150, 120);
    // Thirty rows overflow the 120-pixel height, so the vertical bar is expected to show.
    for (int i = 0; i < 30; ++i)
        new QTreeWidgetItem(&list, {QString("user%1").arg(i), "192.168.1.1"});
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(!list.horizontalScrollBar()->isVisible());
    QCOMPARE(list.columnWidth(1), 128);  // cut off at the edge, not shrunk
    QVERIFY(list.verticalScrollBar()->isVisible());
}

QTEST_MAIN(PlatformHelpersTest)
#include "tst_PlatformHelpers.moc"
