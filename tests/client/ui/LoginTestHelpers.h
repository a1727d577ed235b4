#pragma once

// Shared by the login and registration window tests: finding controls by their id, reading the
// balloon tip that shows, and answering message boxes without a window.

#include "CBalloonTip.h"
#include "MessageBox.h"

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

// Records every message box instead of showing it, for the life of the object.
class MessageBoxRecorder
{
public:
    MessageBoxRecorder()
    {
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest &request) {
            m_requests.append(request);
            return QMessageBox::Ok;
        });
    }
    ~MessageBoxRecorder() { SetMessageBoxHandler(m_previous); }
    const QList<MessageBoxRequest> &Requests() const { return m_requests; }

private:
    MessageBoxHandler m_previous;
    QList<MessageBoxRequest> m_requests;
};
