#pragma once

// A logged-in main window against the fake server, in a fresh working directory.

#include "../ClientTestSupport.h"
#include "../core/SessionFixture.h"

#include "CKestwickDlg.h"
#include "CRichEditCtrlEx.h"
#include "ScratchDir.h"

#include <memory>

struct WindowFixture {
    ScratchDir scratch;
    MessageBoxRecorder boxes;
    SessionFixture f;
    std::unique_ptr<CKestwickDlg> window;

    bool Open(const QString &ownName = QStringLiteral("alice"),
              const QString &users = QStringLiteral("alice,bob,"), int muted = 0)
    {
        if (!scratch.isValid() || !f.Open(ownName, users, muted, false))
            return false;
        window = std::make_unique<CKestwickDlg>(f.state, *f.session);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    // Alice's window, her section of the settings written first (none when empty).
    bool OpenWithSettings(const QString &settings,
                          const QString &users = QStringLiteral("alice,bob,"))
    {
        if (!scratch.isValid())
            return false;
        if (!settings.isEmpty())
            scratch.writeText(kIni, QStringLiteral("[alice]\n") + settings);
        return Open(QStringLiteral("alice"), users);
    }
    template <typename T>
    T *Find(const char *name) const
    {
        return ::Find<T>(window.get(), name);
    }
    CRichEditCtrlEx *Input() const { return Find<CRichEditCtrlEx>("id1006"); }
    QString Transcript() const { return Find<CRichEditCtrlEx>("id1019")->toPlainText(); }
    // Delivers the records, then waits until the session has handled them.
    bool Deliver(const QList<PacketInfo> &records) { return f.Deliver(records); }
};
