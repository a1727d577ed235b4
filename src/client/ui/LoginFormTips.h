#pragma once

#include "FormTip.h"

class QWidget;

// The controls a form's tips point at; a null one shows nothing for its target.
struct FormTipAnchors {
    QWidget *name = nullptr;
    QWidget *password = nullptr;
    QWidget *confirm = nullptr;
    QWidget *connection = nullptr;
};

// Shows a tip of the login or registration window: a balloon at the control of its target, or a
// message box owned by the window.
void ShowFormTip(QWidget *window, const FormTip &tip, const FormTipAnchors &anchors);
