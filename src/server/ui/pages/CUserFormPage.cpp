#include "CUserFormPage.h"

#include "CListItemClicks.h"
#include "CNoVerticalListCtrl.h"
#include "CServerCore.h"
#include "Clipboard.h"
#include "MessageBox.h"
#include "db/UserStatements.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace ServerPages {

CUserFormPage::CUserFormPage(CServerCore &core, QWidget *parent)
    : QWidget(parent)
    , m_core(core)
    , m_list(new CNoVerticalListCtrl(this))
    , m_deleteButton(new QPushButton(QStringLiteral("删除用户"), this))
    , m_contextMenu(new QMenu(QStringLiteral("用户管理"), this))
{
    m_list->setObjectName(QStringLiteral("id1032"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->InsertColumn(QStringLiteral("用户名"), 100);
    m_list->InsertColumn(QStringLiteral("最后登录IP地址"), 180);
    m_list->InsertColumn(QStringLiteral("最后登录日期"), kDateColumnWidth);

    m_deleteButton->setObjectName(QStringLiteral("id1008"));
    m_deleteButton->setAutoDefault(false);
    m_deleteButton->setEnabled(false);

    auto addCommand = [this](int id, const QString &text, void (CUserFormPage::*handler)()) {
        QAction *action = m_contextMenu->addAction(text, this, handler);
        action->setObjectName(QStringLiteral("cmd%1").arg(id));
    };
    addCommand(32782, QStringLiteral("复制用户名(&U)"), &CUserFormPage::CopyUserName);
    addCommand(32787, QStringLiteral("复制IP地址(&P)"), &CUserFormPage::CopyLoginIp);
    addCommand(32788, QStringLiteral("复制登录日期(&D)"), &CUserFormPage::CopyLoginDate);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_deleteButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);

    auto *clicks = new CListItemClicks(m_list);
    connect(clicks, &CListItemClicks::clicked, m_deleteButton, &QPushButton::setEnabled);
    connect(clicks, &CListItemClicks::rightClicked, this, [this](bool hit, const QPoint &pos) {
        m_deleteButton->setEnabled(hit);
        if (hit)
            m_contextMenu->popup(pos);
    });
    connect(m_deleteButton, &QPushButton::clicked, this, &CUserFormPage::DeleteSelected);
}

void CUserFormPage::Load()
{
    m_deleteButton->setEnabled(false);
    m_list->clear();
    m_list->setColumnWidth(kLoginDateColumn, kDateColumnWidth);
    if (!m_db.Open()) {
        ShowMessageBox(this, QStringLiteral("数据库打开出错，请检查数据库文件！"),
                       QStringLiteral("错误提示"), MessageIcon::Error);
        return;
    }
    auto statement = m_db.Prepare(QString::fromLatin1(UserStatements::SelectUserListForAdmin));
    statement->BindText(1, m_core.AdminName());
    while (statement->NextRow()) {
        auto *item = new QTreeWidgetItem(m_list);
        for (int column : {kUserNameColumn, kLoginIpColumn, kLoginDateColumn})
            item->setText(column, statement->ColumnText(column));
    }
    if (m_list->topLevelItemCount() > kRowsWithoutScrollBar)
        m_list->setColumnWidth(kLoginDateColumn, kDateColumnWidthScrolled);
}

void CUserFormPage::CopyColumn(int column)
{
    const int row = CListItemClicks::FirstSelectedRow(m_list);
    if (row < 0) {
        ShowMessageBox(this, QStringLiteral("请先选择一条用户信息！"), QStringLiteral("提示信息"),
                       MessageIcon::Information);
        return;
    }
    SetClipboardText(m_list->topLevelItem(row)->text(column));
}

void CUserFormPage::CopyUserName()
{
    CopyColumn(kUserNameColumn);
}

void CUserFormPage::CopyLoginIp()
{
    CopyColumn(kLoginIpColumn);
}

void CUserFormPage::CopyLoginDate()
{
    CopyColumn(kLoginDateColumn);
}

void CUserFormPage::DeleteSelected()
{
    if (ShowMessageBox(this, QStringLiteral("是否确定要删除选中的用户？"), QStringLiteral("提示信息"),
                       MessageIcon::Warning, QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok) {
        return;
    }
    const QList<int> rows = CListItemClicks::SelectedRows(m_list);
    if (rows.isEmpty()) {
        ShowMessageBox(this, QStringLiteral("请先选择要删除的用户！"), QStringLiteral("提示信息"),
                       MessageIcon::Information);
        return;
    }
    if (!m_db.Open())
        return;
    QStringList names;
    for (int row : rows)
        names.append(m_list->topLevelItem(row)->text(kUserNameColumn));
    // From the last row to the first, so the rows still to go keep their numbers.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        delete m_list->takeTopLevelItem(*row);
    // The core goes through the names from the last to the first, in one transaction.
    m_core.DeleteUsers(names);
}

} // namespace ServerPages
