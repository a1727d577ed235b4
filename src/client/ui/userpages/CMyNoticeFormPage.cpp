#include "CMyNoticeFormPage.h"

#include "CBalloonTip.h"
#include "CKestwickSession.h"
#include "CLoginState.h"
#include "MessageBox.h"
#include "PacketInfo.h"
#include "PlainTextLimit.h"
#include "TextHelpers.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Kestwick {

namespace {
const QString kLimitTitle = QStringLiteral("输入限制");
} // namespace

CMyNoticeFormPage::CMyNoticeFormPage(CKestwickSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_titleEdit(new QLineEdit)
    , m_contentEdit(new QPlainTextEdit)
    , m_submitButton(new QPushButton(QStringLiteral("提交")))
{
    m_titleEdit->setObjectName(QStringLiteral("id1039"));
    m_titleEdit->setMaxLength(kTitleMaxChars);
    m_contentEdit->setObjectName(QStringLiteral("id1002"));
    m_contentEdit->setTabChangesFocus(true);
    LimitPlainTextLength(m_contentEdit, kContentMaxChars);
    m_submitButton->setObjectName(QStringLiteral("id1040"));
    m_titleEdit->installEventFilter(this);
    m_contentEdit->installEventFilter(this);
    connect(m_submitButton, &QPushButton::clicked, this, &CMyNoticeFormPage::Submit);
    connect(&m_session, &CKestwickSession::noticeUpdated, this, &CMyNoticeFormPage::OnNoticeUpdated);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("公告标题："), m_titleEdit);
    form->addRow(QStringLiteral("公告内容："), m_contentEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_submitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
}

void CMyNoticeFormPage::Load()
{
    const CLoginState &state = m_session.State();
    m_titleEdit->setText(state.m_strNoticeTitle);
    m_contentEdit->setPlainText(state.m_strNoticeContent);
    m_titleEdit->deselect();
    m_titleEdit->end(false);
    m_titleEdit->setFocus();
}

bool CMyNoticeFormPage::Submit()
{
    const QString title = m_titleEdit->text();
    const QString content = m_contentEdit->toPlainText();

    if (title.isEmpty() != content.isEmpty()) {
        ShowMessageBox(this,
                       QStringLiteral("请输入公告标题和公告内容：\n①全部为空，为删除个人公告；\n②都不为空，为更新个人公告。"),
                       QStringLiteral("提示信息"), MessageIcon::Warning);
        return false;
    }
    // "/#" ends a title in the notice list.
    if (title.contains(QLatin1String("/#"))) {
        CBalloonTip::Show(m_titleEdit, kLimitTitle,
                          QStringLiteral("公告标题不能出现“/#”内容，谢谢配合！！"), CBalloonTip::kWarning);
        return false;
    }
    // The content reaches the others in a record's title field (login reply, system notice):
    // a longer one would arrive cut.
    if (!PacketInfo::fitsTitle(content)) {
        ShowMessageBox(this,
                       QStringLiteral("公告内容最多只能有%1个字符，请删减后再提交。")
                           .arg(PacketInfo::kTitleUnits - 1),
                       QStringLiteral("提示信息"), MessageIcon::Warning);
        return false;
    }
    if (m_session.SendNoticeUpdate(title, content) == CKestwickSession::SendResult::TooLong) {
        ShowMessageBox(this, QStringLiteral("公告标题或内容太长，请删减后再提交。"),
                       QStringLiteral("提示信息"), MessageIcon::Warning);
        return false;
    }
    m_submitButton->setEnabled(false);
    return true;
}

void CMyNoticeFormPage::OnSheetClosed()
{
    m_submitButton->setEnabled(true);
}

void CMyNoticeFormPage::OnNoticeUpdated()
{
    // The session has already taken the sent title and content as the own notice.
    m_submitButton->setEnabled(true);
}

bool CMyNoticeFormPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only the person moving on counts as leaving, not the window losing activation (the
    // balloon itself may take it).
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return QWidget::eventFilter(watched, event);
        if (watched == m_titleEdit)
            CheckByteLength(m_titleEdit, m_titleEdit->text(), kTitleMaxBytes);
        else if (watched == m_contentEdit)
            CheckByteLength(m_contentEdit, m_contentEdit->toPlainText(), kContentMaxBytes);
    }
    return QWidget::eventFilter(watched, event);
}

void CMyNoticeFormPage::CheckByteLength(QWidget *field, const QString &text, int maxBytes)
{
    if (GbkByteLength(text) <= maxBytes)
        return;
    // Not from inside the field's own focus-out: the balloon hooks the field's event filters, and
    // taking the focus back there would fight the widget that is receiving it.
    QTimer::singleShot(0, field, [field, maxBytes] {
        CBalloonTip::Show(field, kLimitTitle,
                          QStringLiteral("只能输入%1字节以内的文字！").arg(maxBytes),
                          CBalloonTip::kWarning);
        field->setFocus();
    });
}

} // namespace Kestwick
