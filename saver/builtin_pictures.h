#pragma once

// The two pictures built into glimmerax.scr as resources, for a screensaver
// that lies alone in its folder (installed into the system folder, or
// right-click Install on a lone copy).

#include "texture/picture.h"

// Decodes the picture built in under Name ("CHROME_BMP", "BACKGROUND_BMP")
// from the module's own bytes in memory: nothing is written anywhere, so no
// state of a temporary folder can keep the screensaver from drawing. False
// when the module carries no such picture.
bool ReadBuiltInPicture(const char* Name, Picture& Out);
