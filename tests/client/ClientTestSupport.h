#pragma once

// Shared by Kestwick's window tests and the end-to-end tests: message boxes answered without a
// window, controls found by object name, and the people's settings file.

#include "MessageBox.h"

#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>

inline const QString kIni = QStringLiteral("ini/c_users.ini");

template <typename T>
T *Find(const QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// Answers every message box with a chosen button (OK unless set) and remembers what it said, for
// the life of the object.
struct MessageBoxRecorder {
    static constexpr int kWaitMs = 20000;

    QList<MessageBoxRequest> requests;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    MessageBoxHandler previous;

    MessageBoxRecorder()
    {
        previous = SetMessageBoxHandler([this](const MessageBoxRequest &request) {
            requests.append(request);
            return answer;
        });
    }
    ~MessageBoxRecorder() { SetMessageBoxHandler(previous); }
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    // Until a box with exactly this text has been asked for.
    bool WaitFor(const QString &text, int timeoutMs = kWaitMs)
    {
        return QTest::qWaitFor([&] {
            for (const MessageBoxRequest &request : requests)
                if (request.text == text)
                    return true;
            return false;
        }, timeoutMs);
    }
};
