#pragma once

// The settings dialog's resource and control numbers, shared by the
// dialog's code and the .scr's resource script (plain defines for rc).

#define SAVER_SETTINGS_DIALOG 2003
#define SAVER_LOOK_CHROME 1001
#define SAVER_LOOK_SHADED 1002
#define SAVER_LOOK_FLAT 1003
#define SAVER_LOOK_WIREFRAME 1004
#define SAVER_RESOLUTION 1010
#define SAVER_MAX_RATE 1011
#define SAVER_SHOW_RATE 1012
#define SAVER_SAME_OPENING 1013
// Each picture's row: its name (or the built-in one), the Open dialog, and
// back to the built-in picture.
#define SAVER_CHROME_PICTURE_NAME 1020
#define SAVER_CHROME_PICTURE_CHOOSE 1021
#define SAVER_CHROME_PICTURE_BUILT_IN 1022
#define SAVER_BACKDROP_PICTURE_NAME 1023
#define SAVER_BACKDROP_PICTURE_CHOOSE 1024
#define SAVER_BACKDROP_PICTURE_BUILT_IN 1025
