// What a person can do with the chat boxes: the context menus, pasting, typing into the
// transcript, the input limit, and which links open.
#include "CRichEditCtrlEx.h"
#include "WidgetTestHelpers.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// Records what QDesktopServices would have opened.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to the recorder, in call order; tests clear it before acting, so its size
    // counts only what that test caused to open.
    QList<QUrl> opened;
public slots:
    // QDesktopServices::setUrlHandler calls the slot by the name "open" and passes it the QUrl, so
    // this slot must keep that name and signature.
    void open(const QUrl &url) { opened << url; }
};

// QTest runs each private slot as a test, feeding the rows of a slot ending in _data to the test
// of the same name, and calls initTestCase before all of them and cleanupTestCase after.
class TranscriptInteractionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void contextMenuItemsAndGreying_data();
    void contextMenuItemsAndGreying();
    void clearScreenRemovesPictures();
    void pasteBringsPlainTextOnly_data();
    void pasteBringsPlainTextOnly();
    void transcriptIgnoresTyping();
    void copyFromTranscriptLeavesPicturesOut();
    void inputLimitCountsBreaksAndPictures();
    void ctrlEnterRequestsSendingEnterBreaksLine();
    void linkPolicy_data();
    void linkPolicy();
    void clickingLinksInTranscript();
    void appendingScrollsToBottom();

private:
    // Shared by every test: once registered in initTestCase, any QDesktopServices::openUrl for
    // these schemes lands here instead of starting another program.
    UrlRecorder m_recorder;
};

void TranscriptInteractionTest::initTestCase()
{
    // The file and ftp schemes are routed here too, so a link the widget should refuse is recorded
    // rather than launched, and the linkPolicy rows expecting no open can see it.
    for (const char *scheme : {"http", "https", "mailto", "file", "ftp"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_recorder, "open");
}

void TranscriptInteractionTest::cleanupTestCase()
{
    // The handlers point at m_recorder, which dies with this test object, so they are removed once
    // all tests are done.
    for (const char *scheme : {"http", "https", "mailto", "file", "ftp"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// One string per action, so a single list comparison checks order, labels and enabled state; a
// separator becomes "-", a disabled action with objectName cmd101 and text 撤销(&U) becomes "cmd101
// 撤销(&U) (grey)".
static QStringList DescribeMenu(QMenu *menu)
{
    QStringList items;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            items << "-";
        else
            items << QString("%1 %2%3").arg(action->objectName(), action->text(),
                                            action->isEnabled() ? "" : " (grey)");
    }
    return items;
}

void TranscriptInteractionTest::contextMenuItemsAndGreying_data()
{
    // Mode 2 puts the box into transcript mode; any other value leaves it as constructed, which
    // these rows treat as the input box.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("typeAndSelect");
    QTest::addColumn<bool>("clipboardText");
    QTest::addColumn<QStringList>("menu");
    // With nothing typed and nothing on the clipboard, only select-all may be active in the input
    // box.
    QTest::newRow("fresh input box, empty clipboard")
        << 1 << false << false
        << QStringList{"cmd101 撤销(&U) (grey)", "-", "cmd102 剪切(&X) (grey)", "cmd103 复制(&C) (grey)",
                       "cmd104 粘贴(&P) (grey)", "-", "cmd106 全部选择(&A)"};
    QTest::newRow("input box with typed selection and clipboard text")
        << 1 << true << true
        << QStringList{"cmd101 撤销(&U)", "-", "cmd102 剪切(&X)", "cmd103 复制(&C)", "cmd104 粘贴(&P)", "-",
                       "cmd106 全部选择(&A)"};
    // The transcript's menu has no undo, cut or paste; copy follows the selection while select-all
    // and clear screen stay active.
    QTest::newRow("transcript without selection")
        << 2 << false << true << QStringList{"cmd103 复制(&C) (grey)", "cmd106 全部选择(&A)", "-", "cmd105 清屏(&T)"};
    QTest::newRow("transcript with selection")
        << 2 << true << true << QStringList{"cmd103 复制(&C)", "cmd106 全部选择(&A)", "-", "cmd105 清屏(&T)"};
}

void TranscriptInteractionTest::contextMenuItemsAndGreying()
{
    QFETCH(int, mode);
    QFETCH(bool, typeAndSelect);
    QFETCH(bool, clipboardText);
    QFETCH(QStringList, menu);
    // Cleared first because paste's enabled state follows the clipboard and earlier tests leave
    // text on it.
    QGuiApplication::clipboard()->clear();
    if (clipboardText)
        QGuiApplication::clipboard()->setText("pasted");
    CRichEditCtrlEx box;
    if (mode == 2) {
        box.SetMode(2);
        // The transcript ignores typing, so a line is appended to give selectAll something to
        // select.
        if (typeAndSelect)
            box.AppendStampedLine("line", 0);
    } else if (typeAndSelect) {
        QTest::keyClicks(&box, "typed");
    }
    if (typeAndSelect)
        box.selectAll();
    std::unique_ptr<QMenu> contextMenu(box.CreateContextMenu());
    QCOMPARE(DescribeMenu(contextMenu.get()), menu);
}

void TranscriptInteractionTest::clearScreenRemovesPictures()
{
    CRichEditCtrlEx transcript;
    transcript.SetMode(2);
    transcript.AppendStampedLine("head", 0);
    transcript.AppendMessage("x{0}", ChatFont(), MakePictures(1));
    std::unique_ptr<QMenu> menu(transcript.CreateContextMenu());
    // Found by objectName, so the test does not depend on the menu label.
    menu->findChild<QAction *>("cmd105")->trigger();
    // Both the document and the encoded text must be empty, so the picture, which encodes as {0},
    // is gone as well as the text.
    QVERIFY(transcript.document()->isEmpty());
    QCOMPARE(transcript.GetEncodedText(), QString());
}

void TranscriptInteractionTest::pasteBringsPlainTextOnly_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("Ctrl+V") << "ctrl+v";
    QTest::newRow("Shift+Insert") << "shift+insert";
    QTest::newRow("menu 粘贴") << "menu";
}

void TranscriptInteractionTest::pasteBringsPlainTextOnly()
{
    QFETCH(QString, route);
    // setMimeData below passes ownership of this object to the clipboard, so it is not deleted
    // here.
    auto *data = new QMimeData;
    // The clipboard offers bold 30pt red HTML with a picture, plain text with an object
    // replacement character and a CRLF, and image data; only the plain words may arrive.
    data->setHtml("<p><b style='font-size:30pt;color:#f00'>粗体</b><img src='data:image/png;base64,iVBORw0KGgo='>"
                  "</p><p>second</p>");
    data->setText(QString("粗体") + QChar(QChar::ObjectReplacementCharacter) + "\r\nsecond");
    data->setImageData(MakePictures(1).first());
    QGuiApplication::clipboard()->setMimeData(data);

    CRichEditCtrlEx input;
    // The pasted text must take this typing format rather than the clipboard's font, size and
    // weight.
    QTextCharFormat typing;
    typing.setFontFamilies({QStringLiteral("楷体")});
    typing.setFontPointSize(12);
    input.SetDefaultCharFormat(typing);
    if (route == "ctrl+v") {
        QTest::keyClick(&input, Qt::Key_V, Qt::ControlModifier);
    } else if (route == "shift+insert") {
        QTest::keyClick(&input, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        std::unique_ptr<QMenu> menu(input.CreateContextMenu());
        menu->findChild<QAction *>("cmd104")->trigger();
    }
    // The expected content keeps both lines and neither the picture nor its replacement character.
    QCOMPARE(DescribeContent(input), QString("粗体|second"));
    const QTextCharFormat pasted = FormatOfBlock(input, 0);
    QCOMPARE(pasted.fontFamilies().toStringList(), QStringList{"楷体"});
    QCOMPARE(pasted.fontPointSize(), 12.0);
    QVERIFY(pasted.fontWeight() != QFont::Bold);
}

void TranscriptInteractionTest::transcriptIgnoresTyping()
{
    // Gives Ctrl+V and paste() something to insert if the transcript wrongly accepted them.
    QGuiApplication::clipboard()->setText("from clipboard");
    CRichEditCtrlEx transcript;
    transcript.SetMode(2);
    transcript.AppendStampedLine("系统消息", 0);
    const QString before = DescribeContent(transcript);
    transcript.selectAll();
    QTest::keyClicks(&transcript, "abc ");
    // A key event with no key code and only text, as composed text arrives, which keyClicks cannot
    // produce.
    QKeyEvent chinese(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("中文"));
    QCoreApplication::sendEvent(&transcript, &chinese);
    QTest::keyClick(&transcript, Qt::Key_Return);
    QTest::keyClick(&transcript, Qt::Key_Backspace);
    QTest::keyClick(&transcript, Qt::Key_Delete);
    QTest::keyClick(&transcript, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&transcript, Qt::Key_X, Qt::ControlModifier);
    // Ctrl+Z would undo the appended line and Ctrl+X would cut the selection if either were
    // allowed.
    QTest::keyClick(&transcript, Qt::Key_Z, Qt::ControlModifier);
    // Called directly so the check also covers paste reaching the widget without going through key
    // handling.
    transcript.paste();
    QCOMPARE(DescribeContent(transcript), before);
}

void TranscriptInteractionTest::copyFromTranscriptLeavesPicturesOut()
{
    CRichEditCtrlEx transcript;
    transcript.SetMode(2);
    // The {0} marker stands for the first picture; the copied text drops it, turns CRLF into a
    // single newline and ends with a newline after c.
    transcript.AppendMessage("a{0}b\r\nc", ChatFont(), MakePictures(1));
    QTest::keyClick(&transcript, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&transcript, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("ab\nc\n"));
}

void TranscriptInteractionTest::inputLimitCountsBreaksAndPictures()
{
    CRichEditCtrlEx input;
    // Breaks and pictures each count as one unit: a, b, break, picture, c and d make six, so of
    // "cdef" only cd fits.
    input.SetTextLimit(6);
    QTest::keyClicks(&input, "ab");
    QTest::keyClick(&input, Qt::Key_Return);
    QVERIFY(input.InsertPicture(MakePictures(1).first(), 0));
    QTest::keyClicks(&input, "cdef");  // room for two more
    QCOMPARE(input.GetEncodedText(), QString("ab\r\n{0}cd"));
    // The box is full at six units, so InsertPicture reports failure instead of inserting.
    QVERIFY(!input.InsertPicture(MakePictures(1).first(), 0));
    QGuiApplication::clipboard()->setText("xyz");
    input.selectAll();
    QTest::keyClick(&input, Qt::Key_V, Qt::ControlModifier);  // replacing everything frees room
    QCOMPARE(input.GetEncodedText(), QString("xyz"));
}

void TranscriptInteractionTest::ctrlEnterRequestsSendingEnterBreaksLine()
{
    CRichEditCtrlEx input;
    // Counts sendRequested emissions without connecting a receiver.
    QSignalSpy send(&input, &CRichEditCtrlEx::sendRequested);
    QTest::keyClicks(&input, "a");
    // A plain Return only breaks the line; the count stays at zero until Control is held.
    QTest::keyClick(&input, Qt::Key_Return);
    QTest::keyClicks(&input, "b");
    QCOMPARE(send.count(), 0);
    QTest::keyClick(&input, Qt::Key_Return, Qt::ControlModifier);
    // Keypad Enter carries KeypadModifier; with Control it must also request sending, and neither
    // Ctrl key may add a break, hence the final text a, CRLF, b.
    QTest::keyClick(&input, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(send.count(), 2);
    QCOMPARE(input.GetEncodedText(), QString("a\r\nb"));
}

void TranscriptInteractionTest::linkPolicy_data()
{
    // Only http and https in any case, a bare www address, and mailto with an address open; file
    // URLs, paths, backslashed forms, empty host or address, ftp, telnet and javascript do not.
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");
    QTest::newRow("http") << "http://example.com/a?b=1" << true;
    QTest::newRow("https upper case") << "HTTPS://Example.COM" << true;
    QTest::newRow("www") << "www.example.com" << true;
    QTest::newRow("mailto") << "mailto:wang@example.cn" << true;
    QTest::newRow("file url") << "file:///etc/passwd" << false;
    QTest::newRow("file url to a share") << "file://server/share/run.exe" << false;
    QTest::newRow("unix path") << "/usr/bin/xterm" << false;
    QTest::newRow("drive path") << "C:\\Windows\\system32\\cmd.exe" << false;
    QTest::newRow("network path") << "\\\\server\\share\\a.exe" << false;
    QTest::newRow("http with backslashes") << "http:\\\\server\\share" << false;
    QTest::newRow("http without host") << "http://" << false;
    QTest::newRow("mailto without address") << "mailto:" << false;
    QTest::newRow("ftp") << "ftp://example.com/x" << false;
    QTest::newRow("telnet") << "telnet://example.com" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
}

void TranscriptInteractionTest::linkPolicy()
{
    QFETCH(QString, link);
    QFETCH(bool, opens);
    // IsOpenableLink and OpenLink must agree, and the recorder proves OpenLink really hands the
    // link on only when it says so; for the www row a count of one means it reached one of the
    // registered schemes.
    m_recorder.opened.clear();
    QCOMPARE(CRichEditCtrlEx::IsOpenableLink(link), opens);
    QCOMPARE(CRichEditCtrlEx::OpenLink(link), opens);
    QCOMPARE(m_recorder.opened.size(), opens ? 1 : 0);
}

// Targets the character three past the needle's start so the click lands inside the link text, not
// on its edge; the needle must occur in the text.
static QPoint PointInsideText(CRichEditCtrlEx &box, const QString &needle)
{
    const int position = box.toPlainText().indexOf(needle) + 3;
    QTextCursor cursor(box.document());
    cursor.setPosition(position);
    // cursorRect is in viewport coordinates, which is why the clicks target viewport().
    return box.cursorRect(cursor).center();
}

void TranscriptInteractionTest::clickingLinksInTranscript()
{
    CRichEditCtrlEx transcript;
    transcript.SetMode(2);
    transcript.resize(500, 200);
    transcript.AppendMessage("看 file:///etc/passwd 或 http://example.com/page 吧", ChatFont(), {});
    transcript.show();
    // Waits until the window is shown so layout, cursorRect and mouse delivery use real geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&transcript));
    m_recorder.opened.clear();

    QTest::mouseClick(transcript.viewport(), Qt::LeftButton, {}, PointInsideText(transcript, "file:"));
    QVERIFY(m_recorder.opened.isEmpty());
    QTest::mouseClick(transcript.viewport(), Qt::LeftButton, {}, PointInsideText(transcript, "http:"));
    QCOMPARE(m_recorder.opened, QList<QUrl>{QUrl("http://example.com/page")});
    // A click that opens a link must not leave text selected.
    QVERIFY(!transcript.textCursor().hasSelection());
}

void TranscriptInteractionTest::appendingScrollsToBottom()
{
    CRichEditCtrlEx transcript;
    transcript.SetMode(2);
    transcript.resize(300, 150);
    transcript.show();
    QVERIFY(QTest::qWaitForWindowExposed(&transcript));
    QScrollBar *bar = transcript.verticalScrollBar();
    // Two rounds check that scrolling to the bottom works again once content already overflows.
    for (int round = 0; round < 2; ++round) {
        bar->setValue(0);  // the person scrolled up to read
        for (int i = 0; i < 40; ++i) {
            transcript.AppendStampedLine("header", 0);
            transcript.AppendMessage("body", ChatFont(), {});
        }
        // Retried until timeout because the scroll bar updates after layout; maximum > 0 makes
        // sure content overflows, since with no overflow value and maximum are both 0.
        QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
    }
}

// Creates the application and runs every private slot; the .moc include is needed because Q_OBJECT
// classes are declared in this .cpp.
QTEST_MAIN(TranscriptInteractionTest)
#include "tst_TranscriptInteraction.moc"
