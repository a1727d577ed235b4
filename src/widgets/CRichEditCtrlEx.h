#pragma once

#include "ChatFont.h"

#include <QImage>
#include <QList>
#include <QTextCharFormat>
#include <QTextEdit>

class QMenu;

// The chat's rich-text box, in two modes: the input box (1) and the transcript (2).
// Emoticons are images in the document whose format carries their picture number; they travel
// as "{N}" (see PictureCode.h). Pasting and dropping bring plain text only. Links in the
// transcript's text are clickable, but only web and e-mail links are opened.
//
// Context menu actions have the object names cmd101 ... cmd106.
class CRichEditCtrlEx : public QTextEdit
{
    Q_OBJECT
public:
    enum Mode { kInputMode = 1, kTranscriptMode = 2 };
    enum Command { kUndo = 101, kCut = 102, kCopy = 103, kPaste = 104, kClearAll = 105, kSelectAll = 106 };
    // The image format property holding the picture number.
    static constexpr int kPictureNumberProperty = QTextFormat::UserProperty + 1;

    explicit CRichEditCtrlEx(QWidget *parent = nullptr);

    // Mode 2 also makes the box read-only and turns its undo history off (it only grows).
    void SetMode(int mode);
    int GetMode() const { return m_nMode; }

    // Most characters the box holds (a line break and a picture count one each); 0 = no limit.
    // The owning window sets 2500 on its input box.
    void SetTextLimit(int characters) { m_nTextLimit = characters; }
    int GetTextLimit() const { return m_nTextLimit; }

    // Replaces the selection (or inserts at the caret) with the picture at its natural size.
    // Returns false, inserting nothing, for a null image.
    bool InsertPicture(const QImage &bitmap, int pictureNumber);

    // The text with every picture as "{N}" and every line break as CR LF; "" for an empty box.
    QString GetEncodedText() const;

    // One header or system line: the text, a blank, the local time HH:MM:SS, a line break;
    // in 宋体 9 pt, the colour given (0x00BBGGRR), no indent.
    void AppendStampedLine(const QString &text, quint32 color);

    // A message body in the sender's font, indented 10 pt, "{N}" (0 <= N < pictures.size())
    // shown as picture N, followed by a line break. The face name is used literally.
    void AppendMessage(const QString &text, const QString &faceName, int pointSize, bool bold,
                       bool italic, bool underline, quint32 color, const QList<QImage> &pictures);
    void AppendMessage(const QString &text, const ChatFont &font, const QList<QImage> &pictures);

    // The format new text is typed in (the format bar sets it); also applied to the box's text.
    void SetDefaultCharFormat(const QTextCharFormat &format);
    QTextCharFormat GetDefaultCharFormat() const { return m_defaultFormat; }

    // The context menu of the mode, items enabled or greyed for the current state; the caller
    // owns it. Triggering an item runs its command on this box.
    QMenu *CreateContextMenu();
    void RunCommand(int command);

    // True for links that may be opened: http, https, www. and mailto; never a file path.
    static bool IsOpenableLink(const QString &link);
    // Opens a link's text when IsOpenableLink allows; returns whether it was handed on.
    static bool OpenLink(const QString &link);

signals:
    // Ctrl+Enter in an input box (nothing is inserted): the owning window sends the message.
    void sendRequested();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    QVariant loadResource(int type, const QUrl &name) override;

private:
    int RemainingCapacity() const;
    void ScrollToBottomLater();
    void InsertTextRun(QTextCursor &cursor, const QString &text, const QTextCharFormat &format);
    void InsertTextWithLinks(QTextCursor &cursor, const QString &text, const QTextCharFormat &format);
    void InsertPictureAt(QTextCursor &cursor, const QImage &bitmap, int pictureNumber);
    QTextCursor EndCursorWithIndent(qreal indentPixels);

    int m_nMode = kInputMode;
    int m_nTextLimit = 0;
    bool m_bScrollPending = false;
    bool m_bEnforcingLimit = false;
    QTextCharFormat m_defaultFormat;
};
