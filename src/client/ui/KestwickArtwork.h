#pragma once

#include <QIcon>
#include <QPixmap>

// Kestwick's pictures, painted at run time and kept under their resource numbers.
namespace KestwickArtwork {
enum IconId {
    kProgramIcon = 128,     // window and notification area
    kBlockedUserIcon = 144, // a red no-entry sign: shielded user, or oneself while muted
    kNormalUserIcon = 145,  // a blue figure
    kBlankIcon = 149,       // fully transparent: the dark phase of the tray animation
};
QIcon Icon(int id);
// Bitmap 141 of the about box.
QPixmap AboutPicture();
}
