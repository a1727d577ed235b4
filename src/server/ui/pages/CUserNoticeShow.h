#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace Dunmoor {

// The details of one user's notice (dialog 147), shown modally from the notice management page.
// It only shows: every field is read-only.
class CUserNoticeShow : public QDialog
{
    Q_OBJECT
public:
    explicit CUserNoticeShow(QWidget *parent = nullptr);

    void SetNotice(const QString &userName, const QString &date, const QString &title,
                   const QString &content);

    QString UserName() const;
    QString Date() const;
    QString Title() const;
    QString Content() const;

private:
    QLineEdit *m_userName;
    QLineEdit *m_date;
    QLineEdit *m_title;
    QPlainTextEdit *m_content;
};

} // namespace Dunmoor
