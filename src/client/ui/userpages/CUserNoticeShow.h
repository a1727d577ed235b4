#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace Kestwick {

// Another user's notice (dialog 151, "用户公告详情"), shown modally from the notice list.
// Ends with Accepted when the person chose "→与其私聊", with Rejected otherwise.
// The fields only show: they cannot be edited.
class CUserNoticeShow : public QDialog
{
    Q_OBJECT
public:
    explicit CUserNoticeShow(const QString &ownName, QWidget *parent = nullptr);

    // Fills the window before a showing. The private-chat link is offered only for an online
    // owner other than oneself.
    void SetNotice(const QString &userName, const QString &date, const QString &title,
                   const QString &content, bool online);

    QString UserName() const { return m_strUserName; }

private:
    QString m_strOwnName;
    QString m_strUserName;
    QLineEdit *m_userEdit;
    QLineEdit *m_dateEdit;
    QLineEdit *m_titleEdit;
    QPlainTextEdit *m_contentEdit;
    QLabel *m_stateLabel;
    QLabel *m_chatLink;
};

} // namespace Kestwick
