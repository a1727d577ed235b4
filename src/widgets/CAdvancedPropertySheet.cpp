/*
 * Runs a dialog whose left list of page names drives a stack of pages on the right. A page becomes
 * active through a list click, SetActivePage or a new opening, and each of these ends in
 * ActivatePage. ActivatePage records the index for the current opening and emits pageFirstShown
 * only the first time, so the page can load. showEvent clears that record on each programmatic
 * show, and accept asks the optional OK handler before closing.
 */
#include "CAdvancedPropertySheet.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

CAdvancedPropertySheet::CAdvancedPropertySheet(const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_pageList(new QListWidget(this))
    , m_pageStack(new QStackedWidget(this))
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_pageList->setObjectName(QStringLiteral("sheetPageList"));
    m_pageList->setFixedWidth(kNavigationWidth);
    m_pageList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageList->setSelectionMode(QAbstractItemView::SingleSelection);
    // This row change is what activates a page when the person clicks a name.
    connect(m_pageList, &QListWidget::currentRowChanged, this, &CAdvancedPropertySheet::ActivatePage);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    ok->setText(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("id1"));
    cancel->setText(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("id2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CAdvancedPropertySheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAdvancedPropertySheet::reject);

    auto *body = new QHBoxLayout;
    body->addWidget(m_pageList);
    body->addWidget(m_pageStack, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
}

int CAdvancedPropertySheet::AddPage(QWidget *page, const QString &name)
{
    // Stack index and list row stay equal because every page is appended to both together.
    const int index = m_pageStack->addWidget(page);
    m_pageList->addItem(name);
    return index;
}

int CAdvancedPropertySheet::GetPageCount() const
{
    return m_pageStack->count();
}

QWidget *CAdvancedPropertySheet::GetPage(int index) const
{
    return m_pageStack->widget(index);
}

QString CAdvancedPropertySheet::GetPageName(int index) const
{
    const QListWidgetItem *item = m_pageList->item(index);
    return item ? item->text() : QString();
}

void CAdvancedPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    m_pageList->setCurrentRow(index);
    // Called as well because setCurrentRow emits nothing when the row is already current.
    ActivatePage(index);
}

int CAdvancedPropertySheet::GetActiveIndex() const
{
    return m_pageStack->currentIndex();
}

QList<int> CAdvancedPropertySheet::ShownPages() const
{
    QList<int> pages = m_shownPages.values();
    // Sorted because a QSet keeps no order.
    std::sort(pages.begin(), pages.end());
    return pages;
}

void CAdvancedPropertySheet::accept()
{
    if (m_okHandler && !m_okHandler())
        return;
    QDialog::accept();
}

void CAdvancedPropertySheet::showEvent(QShowEvent *event)
{
    // Only shows requested by the program start a new opening; a window restored by the window
    // system keeps its page and its shown record.
    if (!event->spontaneous()) {
        // A new opening: nothing shown yet, start at the start page.
        m_shownPages.clear();
        const int start = (m_nStartPage >= 0 && m_nStartPage < GetPageCount()) ? m_nStartPage : 0;
        if (GetPageCount() > 0) {
            // Blocked so the row change does not activate the page ahead of the explicit call.
            // With no pages, start is 0 and ActivatePage returns on its range check.
            QSignalBlocker block(m_pageList);
            m_pageList->setCurrentRow(start);
        }
        ActivatePage(start);
    }
    QDialog::showEvent(event);
}

void CAdvancedPropertySheet::ActivatePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    m_pageStack->setCurrentIndex(index);
    if (!m_shownPages.contains(index)) {
        m_shownPages.insert(index);
        emit pageFirstShown(index);
    }
}
