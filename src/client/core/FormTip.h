#pragma once

#include "AlertIcon.h"

#include <QString>

// What a login or registration window shows after a check or an exchange: a balloon tip on one
// of its fields, or a message box. The window maps the target to its own control.
struct FormTip {
    enum class Target {
        None,             // nothing is shown
        NameField,        // 1001 (login) / 1010 (registration)
        PasswordField,    // 1002 (login) / 1011 (registration)
        ConfirmField,     // 1012 (registration) / the password page's confirmation
        OldPasswordField, // the password page's old password
        ConnectionAnchor, // the zero-size anchor of the connection tips
        MessageBox,       // a message box owned by the window
    };

    Target target = Target::None;
    QString title;
    QString text;
    AlertIcon icon = AlertIcon::Information;

    bool isNone() const { return target == Target::None; }
    static FormTip none() { return {}; }
};
