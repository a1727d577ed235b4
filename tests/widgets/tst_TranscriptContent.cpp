// What the chat boxes hold and carry: pictures encoded as {N}, messages decoded back into
// pictures, and the fixed formats of header lines and message bodies.
#include "CRichEditCtrlEx.h"
#include "WidgetTestHelpers.h"

#include <QRegularExpression>
#include <QTest>
#include <QTime>

class TranscriptContentTest : public QObject
{
    Q_OBJECT

private slots:
    void encodesTextBreaksAndPictures_data();
    void encodesTextBreaksAndPictures();
    void pictureReplacesSelection();
    void decodesReceivedMessages_data();
    void decodesReceivedMessages();
    void typedCodeAndInsertedPictureTravelAlike();
    void headerLineHasTextTimeFixedFontAndColour();
    void bodyUsesSendersFontIndentedLiterally_data();
    void bodyUsesSendersFontIndentedLiterally();
    void pictureImagesAreSharedNotCopied();
};

// Steps: "t:text" types text at the caret, "p:N" inserts picture N, "b" a line break.
void TranscriptContentTest::encodesTextBreaksAndPictures_data()
{
    // Each row lists the steps to run and the encoded string the box must produce afterwards.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("encoded");
    // An empty box encodes to an empty string.
    QTest::newRow("empty box") << QStringList{} << QString();
    QTest::newRow("only picture 12") << QStringList{"p:12"} << "{12}";
    QTest::newRow("text then picture") << QStringList{"t:hi", "p:3"} << "hi{3}";
    // A Return key press encodes as CR LF.
    QTest::newRow("text, break, picture") << QStringList{"t:ab", "b", "p:0"} << "ab\r\n{0}";
    QTest::newRow("adjacent pictures") << QStringList{"p:1", "p:1", "p:19"} << "{1}{1}{19}";
    // Typed braces pass through unchanged, so a literal { before picture 2 and a } after it give
    // {{2}}.
    QTest::newRow("Chinese and braces") << QStringList{"t:你好{", "p:2", "t:}"} << "你好{{2}}";
    // Leading empty lines are kept, each as its own CR LF pair.
    QTest::newRow("empty lines kept") << QStringList{"b", "b", "t:x"} << "\r\n\r\nx";
}

void TranscriptContentTest::encodesTextBreaksAndPictures()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, encoded);
    // Twenty test images; the number in a step picks the image and is also the code passed to
    // InsertPicture.
    const QList<QImage> pictures = MakePictures(20);
    CRichEditCtrlEx box;
    for (const QString &step : steps) {
        if (step.startsWith("t:"))
            box.insertPlainText(step.mid(2));
        else if (step.startsWith("p:"))
            QVERIFY(box.InsertPicture(pictures.at(step.mid(2).toInt()), step.mid(2).toInt()));
        else
            QTest::keyClick(&box, Qt::Key_Return);
    }
    QCOMPARE(box.GetEncodedText(), encoded);
}

void TranscriptContentTest::pictureReplacesSelection()
{
    CRichEditCtrlEx box;
    box.setPlainText("abcdef");
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    // The selection cd is replaced, leaving ab, then the picture as a single character, then ef.
    QVERIFY(box.InsertPicture(MakePictures(1).first(), 7));
    QCOMPARE(box.GetEncodedText(), QString("ab{7}ef"));
    // The picture takes one character position, so the caret ends at 2 + 1 = 3.
    QCOMPARE(box.textCursor().position(), 3);  // caret after the picture
    // A null image is refused with false and leaves the content unchanged.
    QVERIFY(!box.InsertPicture(QImage(), 1));
    QCOMPARE(box.GetEncodedText(), QString("ab{7}ef"));
}

void TranscriptContentTest::decodesReceivedMessages_data()
{
    // In the expected strings, [N] marks picture N and | a line break, as the rows themselves
    // show.
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("pictureCount");
    QTest::addColumn<QString>("shown");
    QTest::newRow("picture between text") << "a{0}b" << 20 << "a[0]b";
    // A code only names a picture when it is below pictureCount: with 20 pictures, 99 and 20 stay
    // text, while 19 is the last picture.
    QTest::newRow("number too large stays text") << "{99}" << 20 << "{99}";
    QTest::newRow("last picture") << "{19}" << 20 << "[19]";
    QTest::newRow("one past the list") << "{20}" << 20 << "{20}";
    QTest::newRow("1 and 10 together") << "{1}x{10}" << 20 << "[1]x[10]";
    // In {{1}} the outer braces stay as text and the inner {1} decodes.
    QTest::newRow("double braces") << "{{1}}" << 20 << "{[1]}";
    QTest::newRow("picture starts second line") << "ab\r\n{2}c" << 20 << "ab|[2]c";
    QTest::newRow("CR LF is one break") << "a\r\nb\r\n\r\nc" << 20 << "a|b||c";
    // With no pictures loaded, no code decodes.
    QTest::newRow("no pictures loaded") << "{0}{1}" << 0 << "{0}{1}";
    // With three pictures loaded, {2} decodes but {3} does not.
    QTest::newRow("fewer pictures loaded") << "{2}{3}" << 3 << "[2]{3}";
    // Only plain digits between braces count as a code; a sign, a space, a trailing letter or an
    // empty pair stays as typed.
    QTest::newRow("not a code") << "{-1}{ 1}{1a}{}" << 20 << "{-1}{ 1}{1a}{}";
    QTest::newRow("empty message") << "" << 20 << "";
}

void TranscriptContentTest::decodesReceivedMessages()
{
    QFETCH(QString, message);
    QFETCH(int, pictureCount);
    QFETCH(QString, shown);
    CRichEditCtrlEx transcript;
    transcript.SetMode(CRichEditCtrlEx::kTranscriptMode);
    // A default ChatFont is used, because only the content is checked here.
    transcript.AppendMessage(message, ChatFont(), MakePictures(pictureCount));
    // Every body ends with a line break, so the box ends with an empty line.
    QCOMPARE(DescribeContent(transcript), shown + "|");
}

void TranscriptContentTest::typedCodeAndInsertedPictureTravelAlike()
{
    const QList<QImage> pictures = MakePictures(20);
    CRichEditCtrlEx typed, inserted, receiver;
    // Typing {2} as text must encode the same way as inserting picture 2.
    typed.insertPlainText("go{2}");
    inserted.insertPlainText("go");
    inserted.InsertPicture(pictures.at(2), 2);
    QCOMPARE(typed.GetEncodedText(), inserted.GetEncodedText());
    // The receiver decodes the encoded text back into a picture.
    receiver.AppendMessage(typed.GetEncodedText(), ChatFont(), pictures);
    QCOMPARE(DescribeContent(receiver), QString("go[2]|"));
}

void TranscriptContentTest::headerLineHasTextTimeFixedFontAndColour()
{
    CRichEditCtrlEx transcript;
    transcript.SetMode(CRichEditCtrlEx::kTranscriptMode);
    ChatFont big;
    big.faceName = "黑体";
    big.pointSize = 20;
    big.bold = true;
    transcript.AppendMessage("before", big, {});  // an indented body must not leak into the header
    const QTime before = QTime::currentTime();
    transcript.AppendStampedLine("「小王」对所有人说", 0xFF0000);  // blue as 0x00BBGGRR
    const QTime after = QTime::currentTime();

    // Block 0 holds the earlier body and block 1 the header line.
    const QString line = transcript.document()->findBlockByNumber(1).text();
    // The header is the given text, then one space, then the time as HH:mm:ss.
    const QRegularExpression pattern("^「小王」对所有人说 (\\d\\d:\\d\\d:\\d\\d)$");
    const QRegularExpressionMatch match = pattern.match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    const QTime stamped = QTime::fromString(match.captured(1), "HH:mm:ss");
    // before is cut to whole seconds because the stamp drops milliseconds; after needs no such
    // cut, since a stamp can never exceed it.
    QVERIFY(stamped >= QTime(before.hour(), before.minute(), before.second()) && stamped <= after);

    const QTextCharFormat format = FormatOfBlock(transcript, 1);
    // The header font is fixed at this face, 9 points and plain, whatever font the previous body
    // used.
    QCOMPARE(format.fontFamilies().toStringList(), QStringList{"宋体"});
    QCOMPARE(format.fontPointSize(), 9.0);
    QVERIFY(format.fontWeight() == QFont::Normal && !format.fontItalic() && !format.fontUnderline());
    // 0xFF0000 read as 0x00BBGGRR is blue, which is QColor(0, 0, 255).
    QCOMPARE(format.foreground().color(), QColor(0, 0, 255));
    QCOMPARE(transcript.document()->findBlockByNumber(1).blockFormat().leftMargin(), 0.0);
    QCOMPARE(transcript.document()->blockCount(), 3);  // body, header, the empty last line
}

void TranscriptContentTest::bodyUsesSendersFontIndentedLiterally_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<quint32>("color");
    QTest::newRow("微软雅黑 14") << "微软雅黑" << 14 << false << quint32(0x000000);
    QTest::newRow("underlined 22") << "楷体" << 22 << true << quint32(0x0000FF);
    // A face name containing printf and HTML markers must reach the format as literal text.
    QTest::newRow("special characters") << "%s%d, <b>&amp;" << 10 << false << quint32(0x00FF00);
}

void TranscriptContentTest::bodyUsesSendersFontIndentedLiterally()
{
    QFETCH(QString, face);
    QFETCH(int, size);
    QFETCH(bool, underline);
    QFETCH(quint32, color);
    CRichEditCtrlEx transcript;
    // The header goes in first, so the body lands in block 1.
    transcript.AppendStampedLine("header", 0);
    // This overload takes the font fields directly; as the checks below read them, the false and
    // true here are bold and italic.
    transcript.AppendMessage("body", face, size, false, true, underline, color, {});

    const QTextBlock body = transcript.document()->findBlockByNumber(1);
    QCOMPARE(body.text(), QString("body"));
    const QTextCharFormat format = FormatOfBlock(transcript, 1);
    QCOMPARE(format.fontFamilies().toStringList(), QStringList{face});
    QCOMPARE(format.fontPointSize(), qreal(size));
    QVERIFY(format.fontItalic());
    QCOMPARE(format.fontUnderline(), underline);
    QCOMPARE(format.foreground().color(), QColor(int(color & 0xff), int((color >> 8) & 0xff), int(color >> 16)));
    // The body is indented by 10 points, converted to pixels at the box's horizontal logical DPI:
    // at 96 DPI that is 10 * 96 / 72, about 13.33.
    const qreal tenPoints = 10.0 * transcript.logicalDpiX() / 72.0;
    QCOMPARE(body.blockFormat().leftMargin(), tenPoints);
}

void TranscriptContentTest::pictureImagesAreSharedNotCopied()
{
    // A transcript lives for hours: every picture refers to one registered image per picture.
    const QList<QImage> pictures = MakePictures(3);
    CRichEditCtrlEx transcript;
    // Fifty messages with three picture codes each, giving 150 picture characters in all.
    for (int i = 0; i < 50; ++i)
        transcript.AppendMessage("{0}{1}{0}", ChatFont(), pictures);
    // Collects the image resource name of every picture fragment; two different pictures must give
    // exactly two names, however often each appears.
    QSet<QString> names;
    for (QTextBlock block = transcript.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                names.insert(it.fragment().charFormat().toImageFormat().name());
    QCOMPARE(names.size(), 2);
    // Clearing the screen drops the images too; pictures appended afterwards still show.
    transcript.RunCommand(CRichEditCtrlEx::kClearAll);
    transcript.AppendMessage("{2}", ChatFont(), pictures);
    // After clearing, block 0 holds the new picture, and its resource name must resolve in the
    // document.
    const QString name = FormatOfBlock(transcript, 0).toImageFormat().name();
    QVERIFY(transcript.document()->resource(QTextDocument::ImageResource, QUrl(name)).isValid());
}

QTEST_MAIN(TranscriptContentTest)
#include "tst_TranscriptContent.moc"
