#pragma once

// The two pictures the screensaver draws with: for each, the file the user
// chose, when there is one and it reads; else the built-in one, from beside
// the program, the installed mode's share folder, or inside the scr.

#include "saver/saver_options.h"
#include "texture/picture.h"

struct SaverPictures {
    Picture Chrome;
    Picture Backdrop;
};

// Reads both. A chosen file that does not read gives the built-in picture
// and one line on stderr (the XScreenSaver mode's word; the Windows dialog
// says so when it opens next). False, with nothing held, when there is no
// built-in picture to fall back on.
bool LoadSaverPictures(const SaverOptions& Options, SaverPictures& Pictures);
void FreeSaverPictures(SaverPictures& Pictures);

// Reads a chosen file by its UTF-8 path, any language; null when it reads,
// else the sentence saying why not.
const char* ReadChosenPicture(const char* Path, Picture& Out);
