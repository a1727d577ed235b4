#pragma once

// The icon of a message box or balloon tip that the core asks for; the windows map it to their
// own (the core has no widgets).
enum class AlertIcon {
    Information,
    Warning,
    Error,
};
