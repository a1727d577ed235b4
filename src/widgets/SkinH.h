#pragma once

class QWidget;

// The skin facade: the three calls the windows make to get the skinned look. Here they apply a
// light palette and a few style sheet rules; nothing depends on them and the results are unused
// (0 on success). Set BRELLOW_NO_SKIN=1 to keep the platform look.
int SkinH_Attach();
int SkinH_SetTitleMenuBar(QWidget *mainWindow, int a, int b, int c, int d);
int SkinH_Map(QWidget *control, int kind);
