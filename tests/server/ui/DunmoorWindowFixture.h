#pragma once

// The main window over a real core, a real database in a scratch directory and real loopback
// clients. Header-only: it needs dunmoor_ui.

#include "CDunmoorDlg.h"
#include "MessageBoxRecorder.h"
#include "ServerFixture.h"

#include "CBalloonTip.h"
#include "CRichEditCtrlEx.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <map>

struct DunmoorWindowFixture
{
    ServerFixture server;
    MessageBoxRecorder boxes;
    std::unique_ptr<CDunmoorDlg> window;
    // The clients openOnline() logged in, by name.
    std::map<QString, std::unique_ptr<TestClient>> online;

    // Database with the administrator and the given accounts (name, type), then the window.
    bool open(const QList<QPair<QString, int>> &accounts = {})
    {
        if (!server.scratch.isValid() || !server.createDatabase())
            return false;
        for (const auto &account : accounts) {
            if (!server.addUser(account.first, password(), account.second))
                return false;
        }
        server.core = std::make_unique<CServerCore>(ServerFixture::adminName());
        window = std::make_unique<CDunmoorDlg>(*server.core);
        window->show();
        return true;
    }

    // open() and start(), then every account logged in (in the order given) and listed.
    bool openOnline(const QList<QPair<QString, int>> &accounts)
    {
        if (!open(accounts) || !start())
            return false;
        for (const auto &account : accounts) {
            auto client = login(account.first);
            if (!client)
                return false;
            online[account.first] = std::move(client);
        }
        return QTest::qWaitFor(
            [&] { return onlineList()->topLevelItemCount() == int(accounts.size()); });
    }
    TestClient *client(const QString &name) const { return online.at(name).get(); }

    ~DunmoorWindowFixture()
    {
        // The clients leave before the window and the core, as test-local ones would.
        online.clear();
        CBalloonTip::HideCurrent();
        window.reset();
    }

    static QString password() { return QStringLiteral("user-pw1"); }

    template <typename Widget = QWidget>
    Widget *control(int id) const
    {
        return window->findChild<Widget *>(QStringLiteral("id%1").arg(id));
    }
    QLineEdit *portEdit() const { return control<QLineEdit>(1000); }
    QPushButton *startButton() const { return control<QPushButton>(1029); }
    QString status() const { return control<QLabel>(1035)->text(); }
    CRichEditCtrlEx *transcript() const { return control<CRichEditCtrlEx>(1010); }
    CRichEditCtrlEx *input() const { return control<CRichEditCtrlEx>(1011); }
    QTreeWidget *onlineList() const { return control<QTreeWidget>(1009); }
    QComboBox *chatTarget() const { return control<QComboBox>(1014); }

    // Types the port and presses the start button, as the administrator would.
    void pressStart(const QString &port)
    {
        portEdit()->setText(port);
        QTest::mouseClick(startButton(), Qt::LeftButton);
    }
    // Starts on a free loopback port.
    bool start()
    {
        pressStart(QString::number(ServerFixture::freePort()));
        return server.core->IsRunning();
    }

    std::unique_ptr<TestClient> login(const QString &name)
    {
        return server.loginClient(name, password());
    }

    QStringList rowNames() const
    {
        QStringList names;
        for (int i = 0; i < onlineList()->topLevelItemCount(); ++i)
            names << onlineList()->topLevelItem(i)->text(0);
        return names;
    }
    QTreeWidgetItem *row(const QString &name) const
    {
        const auto found = onlineList()->findItems(name, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
};
