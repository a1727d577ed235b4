/*
 * Builds two filter text boxes, one for public chat and one for private chat. Each time a box
 * loses focus, the page reports that box's whole text through a signal. PublicText and PrivateText
 * also let the owner read the boxes directly at any time.
 */
#include "CMsgFilterFormPage.h"

#include "ControlIds.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace Dunmoor {

namespace {

QPlainTextEdit *AddFilterGroup(QWidget *page, QVBoxLayout *layout, const QString &caption, int id)
{
    auto *group = new QGroupBox(caption, page);
    auto *edit = new QPlainTextEdit(group);
    edit->setObjectName(ControlName(id));
    auto *hint = new QLabel(QStringLiteral("提示：每个过滤文本请以;结尾"), group);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(edit, 1);
    groupLayout->addWidget(hint);
    // Stretch factor 1 on both groups splits the page's height evenly between the two lists.
    layout->addWidget(group, 1);
    return edit;
}

} // namespace

CMsgFilterFormPage::CMsgFilterFormPage(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    m_publicList = AddFilterGroup(this, layout, QStringLiteral("公聊信息过滤："), 1041);
    m_privateList = AddFilterGroup(this, layout, QStringLiteral("私聊信息过滤："), 1043);
    // The page filters its own edits so it can see their FocusOut events without subclassing
    // QPlainTextEdit.
    m_publicList->installEventFilter(this);
    m_privateList->installEventFilter(this);
}

void CMsgFilterFormPage::Load(const QString &publicList, const QString &privateList)
{
    // Setting the text emits no edited signal, because those signals come only from focus leaving
    // an edit.
    m_publicList->setPlainText(publicList);
    m_privateList->setPlainText(privateList);
}

QString CMsgFilterFormPage::PublicText() const
{
    return m_publicList->toPlainText();
}

QString CMsgFilterFormPage::PrivateText() const
{
    return m_privateList->toPlainText();
}

bool CMsgFilterFormPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_publicList)
            emit publicListEdited(PublicText());
        else if (watched == m_privateList)
            emit privateListEdited(PrivateText());
    }
    // The event is passed on, so the edits still handle the focus change themselves.
    return QWidget::eventFilter(watched, event);
}

} // namespace Dunmoor
