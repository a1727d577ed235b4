#pragma once

// Shared by the login and registration window tests: finding controls by their id, reading the
// balloon tip that shows, and answering message boxes without a window.

#include "../ClientTestSupport.h"

#include "CBalloonTip.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

template <typename T>
T *Control(QWidget *window, int id)
{
    return window->findChild<T *>(QStringLiteral("id%1").arg(id));
}

// The balloon showing now: its anchor's id, title and text; empty when none shows.
struct ShownTip {
    QString anchor;
    QString title;
    QString text;
    int icon = 0;
};

inline ShownTip CurrentTip()
{
    ShownTip tip;
    if (CBalloonTip *balloon = CBalloonTip::Current()) {
        tip.anchor = balloon->Anchor() ? balloon->Anchor()->objectName() : QString();
        tip.title = balloon->Title();
        tip.text = balloon->Text();
        tip.icon = balloon->IconNumber();
    }
    return tip;
}
