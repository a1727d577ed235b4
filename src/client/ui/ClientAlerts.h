#pragma once

#include "AlertIcon.h"
#include "MessageBox.h"

// The core names its icons without widgets; these give the message box and balloon tip forms.
MessageIcon ToMessageIcon(AlertIcon icon);
// CBalloonTip's icon numbers: 4 information, 5 warning, 6 error.
int ToBalloonIcon(AlertIcon icon);
