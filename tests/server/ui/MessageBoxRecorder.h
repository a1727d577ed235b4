#pragma once

#include "MessageBox.h"

#include <QList>

// Answers every message box instead of showing it, and keeps what was asked. The next answers
// can be queued; without one a box is answered with OK.
class MessageBoxRecorder
{
public:
    MessageBoxRecorder()
    {
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest &request) {
            requests.append(request);
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
    }
    ~MessageBoxRecorder() { SetMessageBoxHandler(m_previous); }

    bool contains(const QString &text) const
    {
        for (const MessageBoxRequest &request : requests) {
            if (request.text == text)
                return true;
        }
        return false;
    }
    QString lastCaption() const { return requests.isEmpty() ? QString() : requests.last().caption; }

    QList<MessageBoxRequest> requests;
    QList<QMessageBox::StandardButton> answers;

private:
    MessageBoxHandler m_previous;
};
