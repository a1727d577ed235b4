#pragma once

#include <QWidget>

class CKestwickSession;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Kestwick {

// The user's own notice (dialog 150, "个人公告"): a title and a content, sent to the server with
// "提交". Both empty deletes the notice. "提交" stays disabled from a send until the server
// accepts it or the sheet is opened again.
class CMyNoticeFormPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTitleMaxChars = 40;
    static constexpr int kContentMaxChars = 300;
    static constexpr int kTitleMaxBytes = 40;
    static constexpr int kContentMaxBytes = 300;

    explicit CMyNoticeFormPage(CKestwickSession &session, QWidget *parent = nullptr);

    // Shows the own notice and puts the focus on the title.
    void Load();
    // "提交" (1040): true when the update was sent.
    bool Submit();
    // The sheet closed: the next opening starts with "提交" enabled.
    void OnSheetClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Leaving a field: warns when its text is longer in bytes than the record's form allows.
    void CheckByteLength(QWidget *field, const QString &text, int maxBytes);
    void OnNoticeUpdated();

    CKestwickSession &m_session;
    QLineEdit *m_titleEdit;
    QPlainTextEdit *m_contentEdit;
    QPushButton *m_submitButton;
};

} // namespace Kestwick
