/*
 * Builds a dialog that shows one user's notice: name, date and title in single-line fields and the
 * content in a plain-text box, all read-only. SetNotice fills the four controls and the getters
 * read them back. The only button rejects the dialog.
 */
#include "CUserNoticeShow.h"

#include "ControlIds.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Dunmoor {

namespace {

// A read-only line edit whose object name comes from ControlName(id).
QLineEdit *MakeField(int id, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(ControlName(id));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

CUserNoticeShow::CUserNoticeShow(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("用户公告详情"));
    auto *group = new QGroupBox(QStringLiteral("用户公告："), this);
    m_userName = MakeField(1050, group);
    m_date = MakeField(1051, group);
    m_title = MakeField(1052, group);
    m_content = new QPlainTextEdit(group);
    m_content->setObjectName(QStringLiteral("id1049"));
    m_content->setReadOnly(true);

    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("用户名："), m_userName);
    form->addRow(QStringLiteral("日期："), m_date);
    form->addRow(QStringLiteral("公告标题："), m_title);
    form->addRow(QStringLiteral("公告内容："), m_content);

    auto *quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("id2"));
    // Escape and the close button reject as well, so the dialog has no accepting path of its own.
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(quit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // Sets the starting size only; the layouts still let the person resize the dialog.
    resize(420, 330);
}

void CUserNoticeShow::SetNotice(const QString &userName, const QString &date, const QString &title,
                                const QString &content)
{
    m_userName->setText(userName);
    m_date->setText(date);
    m_title->setText(title);
    m_content->setPlainText(content);
}

QString CUserNoticeShow::UserName() const { return m_userName->text(); }
QString CUserNoticeShow::Date() const { return m_date->text(); }
QString CUserNoticeShow::Title() const { return m_title->text(); }
QString CUserNoticeShow::Content() const { return m_content->toPlainText(); }

} // namespace Dunmoor
