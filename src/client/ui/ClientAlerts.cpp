/*
 * Translates the core's widget-free alert icons into message-box icons and balloon-tip icon
 * numbers.
 */
#include "ClientAlerts.h"

#include "CBalloonTip.h"

MessageIcon ToMessageIcon(AlertIcon icon)
{
    switch (icon) {
    case AlertIcon::Information: return MessageIcon::Information;
    case AlertIcon::Warning: return MessageIcon::Warning;
    case AlertIcon::Error: return MessageIcon::Error;
    }
    // Any value outside the three named icons falls through to the no-icon form.
    return MessageIcon::None;
}

int ToBalloonIcon(AlertIcon icon)
{
    switch (icon) {
    case AlertIcon::Information: return CBalloonTip::kInfo;
    case AlertIcon::Warning: return CBalloonTip::kWarning;
    case AlertIcon::Error: return CBalloonTip::kError;
    }
    return CBalloonTip::kNone;
}
