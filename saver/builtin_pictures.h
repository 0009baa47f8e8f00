#pragma once

// The two pictures built into glimmerax.scr as resources, for a screensaver
// that lies alone in its folder (installed into the system folder, or
// right-click Install on a lone copy).

// Writes the built-in chrome.bmp and background.bmp into a folder of the
// user's temporary folder (unless they are there already, byte for byte)
// and makes that the current folder, so the renderer reads them as it reads
// any pictures. False when the module carries no pictures or they cannot be
// written.
bool UnpackBuiltInPictures();
