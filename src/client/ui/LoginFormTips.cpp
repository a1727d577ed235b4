/*
 * Sends a form tip to the right place. A None target shows nothing, a MessageBox target opens a
 * box owned by the window, and each field target becomes a balloon at its anchor. The old-password
 * target shares the password anchor, since FormTipAnchors has one password control.
 */
#include "LoginFormTips.h"

#include "CBalloonTip.h"
#include "ClientAlerts.h"
#include "MessageBox.h"

void ShowFormTip(QWidget *window, const FormTip &tip, const FormTipAnchors &anchors)
{
    QWidget *anchor = nullptr;
    switch (tip.target) {
    case FormTip::Target::None:
        return;
    case FormTip::Target::MessageBox:
        ShowMessageBox(window, tip.text, tip.title, ToMessageIcon(tip.icon));
        return;
    case FormTip::Target::NameField:
        anchor = anchors.name;
        break;
    case FormTip::Target::PasswordField:
    case FormTip::Target::OldPasswordField:
        anchor = anchors.password;
        break;
    case FormTip::Target::ConfirmField:
        anchor = anchors.confirm;
        break;
    case FormTip::Target::ConnectionAnchor:
        anchor = anchors.connection;
        break;
    }
    // A target whose anchor is null shows nothing, as FormTipAnchors allows.
    if (anchor)
        CBalloonTip::Show(anchor, tip.title, tip.text, ToBalloonIcon(tip.icon));
}
