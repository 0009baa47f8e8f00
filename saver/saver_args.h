#pragma once

// The screensaver's command line: the Windows forms (/s, /p HWND, /c[:HWND],
// /a, nothing) and the XScreenSaver flags (--root, --window-id, --window,
// --fps), both turned into one of the saver's modes.

#include "platform/win32.h"

enum SaverMode {
    SaverSettings,  // the settings box, owned by Window when there is one
    SaverPreview,   // drawn into Window (or the desktop), never ended by input
    SaverRun,       // the whole virtual screen, ended by input
    SaverWindowed,  // a window of its own, ended by input like SaverRun
    SaverIgnored,   // nothing to do (/a, or /p without a window)
    SaverUsage      // flags not understood
};

struct SaverArgs {
    SaverMode Mode;
    HWND Window;     // the host (preview) or the owner (settings); null if none
    bool OnDesktop;  // preview on the desktop window itself (--root without $XSCREENSAVER_WINDOW)
    bool ShowRate;   // --fps
};

// A Windows command line, without the program's name: "/" or "-", a letter
// in either case, then a window handle in decimal after a space or ":".
SaverArgs ParseSaverCommandLine(const char* CommandLine);

// XScreenSaver's flags (argv[0] is the program's name), with one or two
// dashes. ScreensaverWindow is $XSCREENSAVER_WINDOW, or null when unset.
SaverArgs ParseXScreenSaverArgs(int Count, const char* const* Args, const char* ScreensaverWindow);
