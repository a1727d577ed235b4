#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// Every message box of the programs goes through here, so captions and icons stay uniform and
// tests (or a headless program) can answer them without a window.
enum class MessageIcon { None, Information, Warning, Error, Question };

struct MessageBoxRequest {
    QWidget *parent = nullptr;
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    bool modal = true;   // false for PostMessageBox
};

// Takes every request instead of a real box; its return value is the button "pressed".
using MessageBoxHandler = std::function<QMessageBox::StandardButton(const MessageBoxRequest &)>;

// Installs a handler (an empty one restores the real boxes); returns the previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Modal box for answers to the person's own actions (confirmations, input checks).
// Returns the button pressed; Escape or the close button gives Cancel or the sole button.
QMessageBox::StandardButton ShowMessageBox(QWidget *parent, const QString &text,
                                           const QString &caption, MessageIcon icon,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Non-blocking box for news that arrives from the network: opens and returns at once, so no
// nested event loop runs while records keep arriving. `done` (optional) gets the button later.
void PostMessageBox(QWidget *parent, const QString &text, const QString &caption,
                    MessageIcon icon,
                    std::function<void(QMessageBox::StandardButton)> done = {});
