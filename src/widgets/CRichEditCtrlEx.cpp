/*
 * Extends QTextEdit into the chat's input box and read-only transcript, selected by SetMode.
 * Appending goes through EndCursorWithIndent, which fixes the paragraph margin. Links are split
 * out by InsertTextWithLinks, line breaks by InsertTextRun, and pictures are placed by
 * InsertPictureAt, which registers each image in the document under a cache-key name.
 * GetEncodedText walks the same structure back, turning image fragments into numbered picture
 * pieces. The key, input-method and clipboard overrides all measure against RemainingCapacity, so
 * typing, composing and pasting share one character limit. Mouse handlers open anchors through
 * IsOpenableLink and OpenLink.
 */
#include "CRichEditCtrlEx.h"

#include "ControlIds.h"
#include "CjkFonts.h"
#include "PictureCode.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTime>
#include <QTimer>
#include <QUrl>

namespace {

constexpr qreal kBodyIndentPoints = 10.0;  // 200 twips
constexpr int kHeaderPointSize = 9;
const QChar kObjectChar(QChar::ObjectReplacementCharacter);

// What the box recognises as a link in appended text; whether a link is opened is decided
// separately (IsOpenableLink), so a file: link shows as a link but is never opened.
const QRegularExpression &LinkPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:(?:https?|ftp|file|mailto|news|telnet|gopher|nntp|prospero|wais):|www\.)[!-~]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression &LineBreakPattern()
{
    // CR LF is listed first so that it matches as a single break instead of a CR followed by an
    // LF.
    static const QRegularExpression pattern(QStringLiteral("\r\n|\r|\n"));
    return pattern;
}

QString PictureResourceName(const QImage &bitmap)
{
    // Two images that share data have the same cache key and so one name, which lets
    // InsertPictureAt register such a picture once however often it appears.
    return QStringLiteral("brellow-picture:%1").arg(bitmap.cacheKey());
}

// Pictures, when text is taken out of the box for other programs, are left out.
QString PlainTextWithoutPictures(QString text)
{
    // Each picture is one object replacement character in the document text, so removing that
    // character drops the pictures. The paragraph and line separators that Qt puts in selected
    // text become plain newlines.
    text.remove(kObjectChar);
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

} // namespace

CRichEditCtrlEx::CRichEditCtrlEx(QWidget *parent)
    : QTextEdit(parent)
{
    InstallCjkFontSubstitutions();
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // The format is reapplied only once SetDefaultCharFormat has stored one; an empty default has
    // no properties and is skipped.
    connect(this, &QTextEdit::textChanged, this, [this] {
        // An emptied box (sent, cleared, everything deleted) keeps typing in the chosen format.
        if (m_defaultFormat.propertyCount() > 0 && document()->isEmpty())
            setCurrentCharFormat(m_defaultFormat);
    });
}

void CRichEditCtrlEx::SetMode(int mode)
{
    m_nMode = mode;
    if (mode == kTranscriptMode) {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        document()->setUndoRedoEnabled(false);
    }
}

int CRichEditCtrlEx::RemainingCapacity() const
{
    // A limit of 0 or below means no limit.
    if (m_nTextLimit <= 0)
        return INT_MAX;
    const QTextCursor cursor = textCursor();
    // The document always counts one final paragraph separator, hence the 1. The selection is
    // subtracted because typing replaces it. For example, with a limit of 2500 and the text "abc",
    // used is 3 and 2497 remain; with "bc" selected, used is 1.
    const int used = document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
    return m_nTextLimit - used;
}

bool CRichEditCtrlEx::InsertPicture(const QImage &bitmap, int pictureNumber)
{
    if (bitmap.isNull() || RemainingCapacity() <= 0)
        return false;
    QTextCursor cursor = textCursor();
    // The format is read before the insertion, while the caret is still on text, so that it can be
    // restored after the image.
    const QTextCharFormat textFormat = currentCharFormat();
    // One edit block makes the removal of the selection and the new picture a single undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    InsertPictureAt(cursor, bitmap, pictureNumber);
    cursor.setCharFormat(textFormat);  // typing goes on in the text format, not the image's
    cursor.endEditBlock();
    setTextCursor(cursor);
    return true;
}

void CRichEditCtrlEx::InsertPictureAt(QTextCursor &cursor, const QImage &bitmap, int pictureNumber)
{
    // Each distinct image is registered once in the document and referred to by name.
    const QString name = PictureResourceName(bitmap);
    const QUrl url(name);
    // A resource already present for this name is not added again.
    if (!document()->resource(QTextDocument::ImageResource, url).isValid())
        document()->addResource(QTextDocument::ImageResource, url, bitmap);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(bitmap.width());
    format.setHeight(bitmap.height());
    // This property marks the image as a picture. GetEncodedText only turns images that carry it
    // into picture pieces.
    format.setProperty(kPictureNumberProperty, pictureNumber);
    cursor.insertImage(format);
}

QVariant CRichEditCtrlEx::loadResource(int type, const QUrl &name)
{
    // Picture names are only ever registered, never loaded from anywhere.
    if (name.scheme() == QLatin1String("brellow-picture"))
        return QVariant();
    return QTextEdit::loadResource(type, name);
}

QString CRichEditCtrlEx::GetEncodedText() const
{
    QList<MessagePiece> pieces;
    // Consecutive text is merged into one piece, so pieces alternate between a text run and
    // pictures, and empty strings add nothing.
    auto appendText = [&pieces](const QString &text) {
        if (text.isEmpty())
            return;
        if (!pieces.isEmpty() && !pieces.last().isPicture)
            pieces.last().text += text;
        else
            pieces.append(MessagePiece{false, text, -1});
    };
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // Each block after the first starts with CR LF. Blocks "hi" plus picture 3, then "yo",
        // give the pieces "hi", picture 3, "\r\nyo".
        if (block != document()->begin())
            appendText(QStringLiteral("\r\n"));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat() && format.hasProperty(kPictureNumberProperty)) {
                const int number = format.intProperty(kPictureNumberProperty);
                // Neighbouring identical images share one fragment, one character per image, so
                // each character yields its own picture piece.
                for (int i = 0; i < fragment.length(); ++i)
                    pieces.append(MessagePiece{true, QString(), number});
            } else {
                QString text = fragment.text();
                // An image without a picture number falls here and is dropped with its object
                // character.
                text.remove(kObjectChar);
                text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
                text.replace(QChar::Nbsp, QLatin1Char(' '));
                appendText(text);
            }
        }
    }
    return EncodePictureMessage(pieces);
}

QTextCursor CRichEditCtrlEx::EndCursorWithIndent(qreal indentPixels)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat block = cursor.blockFormat();
    // The margin is written only when it differs. The empty block left by the previous append
    // inherits the last paragraph's format, so this is where a header and a body switch between 0
    // and the indent.
    if (block.leftMargin() != indentPixels) {
        block.setLeftMargin(indentPixels);
        cursor.setBlockFormat(block);
    }
    return cursor;
}

void CRichEditCtrlEx::AppendStampedLine(const QString &text, quint32 color)
{
    // Every font property is set explicitly so that nothing from the preceding message's format
    // carries into the header line.
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("宋体")});
    format.setFontPointSize(kHeaderPointSize);
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setForeground(ChatColorToQColor(color));

    QTextCursor cursor = EndCursorWithIndent(0);
    cursor.beginEditBlock();
    // The time is joined to the text, so "name" becomes, for example, "name 14:05:09".
    InsertTextWithLinks(cursor, text + QTime::currentTime().toString(QStringLiteral(" HH:mm:ss")), format);
    cursor.insertBlock();
    cursor.endEditBlock();
    ScrollToBottomLater();
}

void CRichEditCtrlEx::AppendMessage(const QString &text, const QString &faceName, int pointSize,
                                    bool bold, bool italic, bool underline, quint32 color,
                                    const QList<QImage> &pictures)
{
    ChatFont font;
    font.faceName = faceName;
    font.pointSize = pointSize;
    font.bold = bold;
    font.italic = italic;
    font.underline = underline;
    font.color = color;
    AppendMessage(text, font, pictures);
}

void CRichEditCtrlEx::AppendMessage(const QString &text, const ChatFont &font,
                                    const QList<QImage> &pictures)
{
    QTextCharFormat format;
    format.setFont(ChatFontToQFont(font), QTextCharFormat::FontPropertiesSpecifiedOnly);
    format.setForeground(ChatColorToQColor(font.color));

    // Points are converted to pixels at the widget's DPI: 10 pt at 96 DPI gives 13.33 pixels.
    const qreal indent = kBodyIndentPoints * logicalDpiX() / 72.0;
    QTextCursor cursor = EndCursorWithIndent(indent);
    cursor.beginEditBlock();
    // The decoder receives the picture count. Each picture piece's number is used directly as an
    // index into pictures.
    for (const MessagePiece &piece : DecodePictureMessage(text, int(pictures.size()))) {
        if (piece.isPicture) {
            InsertPictureAt(cursor, pictures.at(piece.picture), piece.picture);
            // After a picture, the format goes back to the message's format so that the following
            // text is not in the image's format.
            cursor.setCharFormat(format);
        } else {
            InsertTextWithLinks(cursor, piece.text, format);
        }
    }
    // The closing block leaves an empty paragraph at the end, where the next append starts.
    cursor.insertBlock();
    cursor.endEditBlock();
    ScrollToBottomLater();
}

void CRichEditCtrlEx::InsertTextWithLinks(QTextCursor &cursor, const QString &text,
                                          const QTextCharFormat &format)
{
    int done = 0;
    // Text before, between and after the links is inserted with the given format, and each kept
    // link is inserted with an anchor and an underline.
    auto matches = LinkPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString link = match.captured();
        // Closing punctuation after a link belongs to the sentence.
        while (!link.isEmpty() && QStringLiteral(".,;:!?'\")").contains(link.back()))
            link.chop(1);
        if (link.size() <= 4)
            continue;
        InsertTextRun(cursor, text.mid(done, match.capturedStart() - done), format);
        QTextCharFormat linkFormat = format;
        linkFormat.setAnchor(true);
        linkFormat.setAnchorHref(link);
        linkFormat.setFontUnderline(true);
        InsertTextRun(cursor, link, linkFormat);
        // done is measured from the trimmed length, so the chopped punctuation is inserted later
        // as ordinary text.
        done = int(match.capturedStart() + link.size());
    }
    InsertTextRun(cursor, text.mid(done), format);
    // The format is reset so that anything appended next does not continue in a link's anchor
    // format.
    cursor.setCharFormat(format);
}

void CRichEditCtrlEx::InsertTextRun(QTextCursor &cursor, const QString &text,
                                    const QTextCharFormat &format)
{
    // CR LF, a lone CR and a lone LF each make one line break in the box.
    int done = 0;
    auto breaks = LineBreakPattern().globalMatch(text);
    while (breaks.hasNext()) {
        const QRegularExpressionMatch match = breaks.next();
        // Consecutive breaks insert nothing between them but still each insert a block, so
        // "a\r\n\nb" gives "a", an empty line, then "b".
        if (match.capturedStart() > done)
            cursor.insertText(text.mid(done, match.capturedStart() - done), format);
        cursor.insertBlock();
        done = int(match.capturedEnd());
    }
    if (done < text.size())
        cursor.insertText(text.mid(done), format);
}

void CRichEditCtrlEx::ScrollToBottomLater()
{
    // Any number of calls before the timer fires cause only one scroll.
    if (m_bScrollPending)
        return;
    m_bScrollPending = true;
    // The scroll is deferred to the event loop so that the layout of the new text, and with it the
    // scroll bar's maximum, is already updated.
    QTimer::singleShot(0, this, [this] {
        m_bScrollPending = false;
        QScrollBar *bar = verticalScrollBar();
        bar->setValue(bar->maximum());
    });
}

void CRichEditCtrlEx::SetDefaultCharFormat(const QTextCharFormat &format)
{
    m_defaultFormat = format;
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    // The format is merged over the whole document, so existing text also takes the new format's
    // set properties.
    all.mergeCharFormat(format);
    setCurrentCharFormat(format);
}

QMenu *CRichEditCtrlEx::CreateContextMenu()
{
    auto *menu = new QMenu(this);
    auto add = [this, menu](int command, const QString &text, bool enabled) {
        QAction *action = menu->addAction(text);
        action->setObjectName(CommandName(command));
        action->setEnabled(enabled);
        // Each action runs its command on this box through RunCommand, the same path the
        // keyboard's paste uses.
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    };
    const bool hasSelection = textCursor().hasSelection();
    // The transcript offers only copying, selecting and clearing, because it is read-only.
    if (m_nMode == kTranscriptMode) {
        add(kCopy, QStringLiteral("复制(&C)"), hasSelection);
        add(kSelectAll, QStringLiteral("全部选择(&A)"), true);
        menu->addSeparator();
        add(kClearAll, QStringLiteral("清屏(&T)"), true);
    } else {
        add(kUndo, QStringLiteral("撤销(&U)"), document()->isUndoAvailable());
        menu->addSeparator();
        add(kCut, QStringLiteral("剪切(&X)"), hasSelection);
        add(kCopy, QStringLiteral("复制(&C)"), hasSelection);
        add(kPaste, QStringLiteral("粘贴(&P)"), canPaste());
        menu->addSeparator();
        add(kSelectAll, QStringLiteral("全部选择(&A)"), true);
    }
    return menu;
}

void CRichEditCtrlEx::RunCommand(int command)
{
    switch (command) {
    case kUndo: undo(); break;
    case kCut: cut(); break;
    case kCopy: copy(); break;
    case kPaste: paste(); break;  // through insertFromMimeData: plain text only
    case kClearAll: clear(); break;
    case kSelectAll: selectAll(); break;
    default: break;
    }
}

void CRichEditCtrlEx::contextMenuEvent(QContextMenuEvent *event)
{
    // Focus moves here first so that the commands act on this box.
    setFocus(Qt::MouseFocusReason);
    QMenu *menu = CreateContextMenu();
    menu->exec(event->globalPos());
    // The menu is deleted as soon as exec returns. Triggered actions have already run by then.
    delete menu;
}

void CRichEditCtrlEx::keyPressEvent(QKeyEvent *event)
{
    if (m_nMode == kTranscriptMode) {
        // Copy and select-all are passed through in the transcript; other keys with no text, such
        // as the arrows, reach QTextEdit at the end of this branch.
        if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
            QTextEdit::keyPressEvent(event);
            return;
        }
        // Nothing typed reaches the transcript.
        const bool edits = !event->text().isEmpty() || event->matches(QKeySequence::Paste)
            || event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo)
            || event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
        if (edits) {
            event->accept();
            return;
        }
        QTextEdit::keyPressEvent(event);
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Ctrl+Enter is consumed here, so no line break is inserted.
    if (enter && (event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        emit sendRequested();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Paste goes through insertFromMimeData, where the limit and the plain-text rule apply.
        RunCommand(kPaste);
        event->accept();
        return;
    }
    const QString text = event->text();
    // A key counts as inserting when it produces printable text or is Enter or Tab without Ctrl.
    // Ctrl shortcuts and navigation are never blocked by the limit.
    const bool inserts = (!text.isEmpty() && (text.at(0).isPrint() || event->key() == Qt::Key_Return
                                              || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab))
        && !(event->modifiers() & Qt::ControlModifier);
    // Because the selection counts as free room, typing over a selection is still allowed when the
    // box is full.
    if (inserts && RemainingCapacity() < 1) {
        QApplication::beep();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CRichEditCtrlEx::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_nMode == kTranscriptMode) {
        event->accept();
        return;
    }
    const int room = RemainingCapacity();
    // Only the committed text is clipped; the preedit passes unchanged. With 2 characters of room,
    // a commit of "abc" becomes "ab". If the limit is below the current length, room is negative
    // and the commit becomes empty.
    if (event->commitString().size() > room) {
        QInputMethodEvent clipped(event->preeditString(), event->attributes());
        clipped.setCommitString(event->commitString().left(qMax(0, room)),
                                event->replacementStart(), event->replacementLength());
        QTextEdit::inputMethodEvent(&clipped);
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

void CRichEditCtrlEx::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QString link = anchorAt(event->position().toPoint());
        // A left click on an anchor opens it instead of moving the caret or starting a selection.
        if (!link.isEmpty()) {
            OpenLink(link);
            event->accept();
            return;
        }
    }
    QTextEdit::mousePressEvent(event);
}

void CRichEditCtrlEx::mouseReleaseEvent(QMouseEvent *event)
{
    // The release that goes with a link click is swallowed too, so QTextEdit does not get an
    // unpaired release.
    if (event->button() == Qt::LeftButton && !anchorAt(event->position().toPoint()).isEmpty()) {
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}

void CRichEditCtrlEx::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    if (!anchorAt(event->position().toPoint()).isEmpty())
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->setCursor(Qt::IBeamCursor);
}

bool CRichEditCtrlEx::canInsertFromMimeData(const QMimeData *source) const
{
    // Only an input box that is not read-only accepts drops and pastes, and only from sources that
    // carry text.
    return m_nMode == kInputMode && !isReadOnly() && source && source->hasText();
}

void CRichEditCtrlEx::insertFromMimeData(const QMimeData *source)
{
    if (!canInsertFromMimeData(source))
        return;
    QString text = PlainTextWithoutPictures(source->text());
    // CR LF and lone CRs become LF so that each counts as one character against the limit.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // With 3 characters of room, "hello" is cut to "hel"; with no room, the text empties and
    // nothing is inserted.
    text.truncate(qMax(0, RemainingCapacity()));
    if (text.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    // The image properties are cleared because the current format next to a picture can be the
    // image's format, which would turn the pasted text into an image.
    QTextCharFormat format = m_defaultFormat.propertyCount() > 0 ? m_defaultFormat : currentCharFormat();
    format.clearProperty(QTextFormat::ObjectType);
    format.clearProperty(kPictureNumberProperty);
    format.clearProperty(QTextFormat::ImageName);
    cursor.insertText(text, format);
    setTextCursor(cursor);
    ensureCursorVisible();
}

QMimeData *CRichEditCtrlEx::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    // Only plain text is offered, so copying or dragging a selection never carries pictures or
    // formatting.
    data->setText(PlainTextWithoutPictures(textCursor().selectedText()));
    return data;
}

bool CRichEditCtrlEx::IsOpenableLink(const QString &link)
{
    const QString text = link.trimmed();
    QString candidate = text;
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        candidate = QStringLiteral("http://") + text;
    const bool web = candidate.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || candidate.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    const bool mail = candidate.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
    // Any other scheme, file included, is refused before the URL is parsed.
    if (!web && !mail)
        return false;
    const QUrl url(candidate, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    if (web)
        return !url.host().isEmpty();
    // A mailto link needs an @ in its address, so "mailto:abc" is refused.
    return url.path().contains(QLatin1Char('@'));
}

bool CRichEditCtrlEx::OpenLink(const QString &link)
{
    if (!IsOpenableLink(link))
        return false;
    QString text = link.trimmed();
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        text.prepend(QStringLiteral("http://"));
    // The wait cursor covers the hand-off to the desktop service and is restored right after.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QDesktopServices::openUrl(QUrl(text, QUrl::StrictMode));
    QGuiApplication::restoreOverrideCursor();
    return true;
}
