/*
 * Sends every message box through one process-wide handler. When a handler is installed,
 * ShowMessageBox and PostMessageBox pass it a MessageBoxRequest and use the button it returns.
 * Otherwise they build a real QMessageBox through MakeBox: ShowMessageBox runs it with exec and
 * returns the button, while PostMessageBox opens it and reports the button to its callback later.
 */
#include "MessageBox.h"

namespace {

MessageBoxHandler &Handler()
{
    // A function-local static is created on first use, so installing or reading the handler does
    // not depend on the order in which files are initialised.
    static MessageBoxHandler handler;
    return handler;
}

QMessageBox::Icon ToQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox *MakeBox(const MessageBoxRequest &request)
{
    auto *box = new QMessageBox(ToQtIcon(request.icon), request.caption, request.text,
                                request.buttons, request.parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    // The slot is moved out and then assigned, so the caller gets the old handler intact.
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

QMessageBox::StandardButton ShowMessageBox(QWidget *parent, const QString &text,
                                           const QString &caption, MessageIcon icon,
                                           QMessageBox::StandardButtons buttons)
{
    const MessageBoxRequest request{parent, text, caption, icon, buttons, true};
    if (Handler())
        return Handler()(request);
    QMessageBox *box = MakeBox(request);
    // Delete-on-close is switched off because the box is still read after exec returns and is then
    // deleted here by hand.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->exec();
    auto pressed = box->standardButton(box->clickedButton());
    delete box;
    return pressed;
}

void PostMessageBox(QWidget *parent, const QString &text, const QString &caption,
                    MessageIcon icon, std::function<void(QMessageBox::StandardButton)> done)
{
    const MessageBoxRequest request{parent, text, caption, icon, QMessageBox::Ok, false};
    if (Handler()) {
        auto pressed = Handler()(request);
        if (done)
            done(pressed);
        return;
    }
    QMessageBox *box = MakeBox(request);
    // The box is also the connection's context, so the connection goes away with the box; the
    // clicked button is read in finished, while the box still exists.
    QObject::connect(box, &QMessageBox::finished, box, [box, done](int) {
        if (done)
            done(box->standardButton(box->clickedButton()));
    });
    // open() returns at once and shows the box window-modal to its parent, so no nested event loop
    // runs.
    box->open();
}
