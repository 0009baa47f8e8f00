#pragma once

// Where the screensaver finds chrome.bmp and background.bmp: beside the
// program, in the installed mode's share folder, or built into the scr.

// Makes the folder that holds both pictures the current one (the renderer
// reads them from there); false when there is none.
bool FindSaverPictures();
