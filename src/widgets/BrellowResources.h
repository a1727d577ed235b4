#pragma once

// The programs' icons and pictures, compiled into the widgets library:
//   ":/icons/dunmoor.png", ":/icons/kestwick.png"   program icons (window, notification area)
//   ":/icons/user.png"         a user who may speak / a normal user (online lists)
//   ":/icons/user_muted.png"   a muted or shielded user (red no-entry sign)
//   ":/icons/blank.png"        fully transparent: the dark phase of the tray animation
//   ":/icons/dunmoor_banner.png", ":/icons/kestwick_banner.png"   login and about pictures
// A static library's resources must be registered by the program: call this once in main()
// (calling it again does no harm).
void InitBrellowResources();
