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
