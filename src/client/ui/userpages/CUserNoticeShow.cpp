/*
 * Builds the read-only dialog that shows one user's notice: name, date, title and content, an
 * online/offline label, a private-chat link and a quit button. SetNotice fills every field and
 * remembers the user name, which UserName returns after the dialog ends. Activating the link
 * accepts the dialog and the quit button rejects it, so the caller tells the two choices apart by
 * the result code.
 */
#include "CUserNoticeShow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kestwick {

namespace {
const QString kOnlineText = QStringLiteral("当前用户状态：在线");
const QString kOfflineText = QStringLiteral("当前用户状态：离线");

// Common setup for the three single-line fields: object name and read-only.
QLineEdit *MakeShowEdit(const char *objectName)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(objectName));
    edit->setReadOnly(true);
    return edit;
}
} // namespace

// The own name is kept so that the chat link can be hidden when the notice belongs to the viewer.
CUserNoticeShow::CUserNoticeShow(const QString &ownName, QWidget *parent)
    : QDialog(parent)
    , m_strOwnName(ownName)
    , m_userEdit(MakeShowEdit("id1008"))
    , m_dateEdit(MakeShowEdit("id1054"))
    , m_titleEdit(MakeShowEdit("id1055"))
    , m_contentEdit(new QPlainTextEdit)
    , m_stateLabel(new QLabel(kOnlineText))
    , m_chatLink(new QLabel(QStringLiteral("<a href=\"chat\">→与其私聊</a>")))
{
    setObjectName(QStringLiteral("dialog151"));
    setWindowTitle(QStringLiteral("用户公告详情"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_contentEdit->setObjectName(QStringLiteral("id1056"));
    m_contentEdit->setReadOnly(true);
    m_stateLabel->setObjectName(QStringLiteral("id1057"));
    m_chatLink->setObjectName(QStringLiteral("id1053"));
    // Mouse and keyboard can both activate the link; its href is never inspected, so any
    // activation accepts.
    m_chatLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_chatLink, &QLabel::linkActivated, this, &QDialog::accept);

    auto *quit = new QPushButton(QStringLiteral("退出"));
    quit->setObjectName(QStringLiteral("id2"));
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户名："), m_userEdit);
    form->addRow(QStringLiteral("日期："), m_dateEdit);
    form->addRow(QStringLiteral("公告标题："), m_titleEdit);
    form->addRow(QStringLiteral("公告内容："), m_contentEdit);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_stateLabel);
    bottom->addWidget(m_chatLink);
    bottom->addStretch(1);
    bottom->addWidget(quit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(bottom);
    resize(380, 300);
}

void CUserNoticeShow::SetNotice(const QString &userName, const QString &date, const QString &title,
                                const QString &content, bool online)
{
    // Stored apart from the field so that UserName returns the value exactly as passed in.
    m_strUserName = userName;
    m_userEdit->setText(userName);
    m_dateEdit->setText(date);
    m_titleEdit->setText(title);
    m_contentEdit->setPlainText(content);
    m_stateLabel->setText(online ? kOnlineText : kOfflineText);
    // No private chat with someone offline, nor with oneself.
    m_chatLink->setVisible(online && userName != m_strOwnName);
}

} // namespace Kestwick
