/*
 * Shows the usage agreement in a text box that snaps back to AgreementText after any edit, with a
 * single OK button that accepts the dialog.
 */
#include "CReadLook.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

CReadLook::CReadLook(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CReadLook"));
    setWindowTitle(QStringLiteral("使用协议"));

    auto *group = new QGroupBox(QStringLiteral("协议守则："), this);
    m_agreement = new QPlainTextEdit(group);
    m_agreement->setObjectName(QStringLiteral("id1000"));
    m_agreement->setMinimumSize(300, 160);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_agreement);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("id1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    // The text is filled before the textChanged connection exists, so this first fill cannot call
    // RestoreText from inside itself.
    RestoreText();
    connect(m_agreement, &QPlainTextEdit::textChanged, this, &CReadLook::RestoreText);
}

QString CReadLook::AgreementText()
{
    // Lines end in \r\n here; RestoreText converts them before comparing and setting.
    return QStringLiteral("\t欢迎使用Brellow局域网聊天工具\r\n"
                          "\r\n"
                          "使用本软件需遵守以下协议：\r\n"
                          "①严格遵守软件使用教程；\r\n"
                          "②遵守互联网文明用语；\r\n"
                          "③不得发布违法信息；\r\n"
                          "④使用过程中发现问题，请联系作者。\r\n"
                          "\r\n"
                          "\r\n");
}

void CReadLook::RestoreText()
{
    // QPlainTextEdit keeps line breaks as "\n"; compare in that form so the undo does not loop.
    QString wanted = AgreementText();
    wanted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Equal text means the change was the restore itself, or no change at all, so there is nothing
    // to undo.
    if (m_agreement->toPlainText() == wanted)
        return;
    // Blocks textChanged during setPlainText so the restore does not trigger itself; the blocker
    // is released at the end of the scope.
    const QSignalBlocker block(m_agreement);
    m_agreement->setPlainText(wanted);
}
