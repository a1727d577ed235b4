#pragma once

#include <QIcon>
#include <QPixmap>

// Dunmoor's pictures, painted at run time: the program icon, the two user icons of the online
// list, the login form's banner and the about box's picture.
namespace ServerArtwork {
QIcon ProgramIcon();      // the window and tray icon
QIcon SpeakingUserIcon(); // a user who may speak (image 0 of the online list)
QIcon MutedUserIcon();    // a muted user (image 1)
QPixmap LoginBanner();
QPixmap AboutPicture();
}
