#pragma once

// Answers every message box instead of showing it, and keeps what was asked, for the life of the
// object. Queued answers go first; then every box gets `answer` (OK unless set).
// Header only: it needs the widgets library, which only window tests link.

#include "MessageBox.h"

#include <QList>
#include <QString>
#include <QTest>

struct MessageBoxRecorder {
    static constexpr int kWaitMs = 20000;

    QList<MessageBoxRequest> requests;
    QList<QMessageBox::StandardButton> answers;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    MessageBoxHandler previous;

    MessageBoxRecorder()
    {
        previous = SetMessageBoxHandler([this](const MessageBoxRequest &request) {
            requests.append(request);
            return answers.isEmpty() ? answer : answers.takeFirst();
        });
    }
    ~MessageBoxRecorder() { SetMessageBoxHandler(previous); }
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    bool contains(const QString &text) const
    {
        for (const MessageBoxRequest &request : requests) {
            if (request.text == text)
                return true;
        }
        return false;
    }
    QString lastCaption() const { return requests.isEmpty() ? QString() : requests.last().caption; }

    // Until a box with exactly this text has been asked for.
    bool WaitFor(const QString &text, int timeoutMs = kWaitMs)
    {
        return QTest::qWaitFor([&] { return contains(text); }, timeoutMs);
    }
};
