#pragma once

// The screensaver's command line: the Windows forms (/s, /p HWND, /c[:HWND],
// /a, nothing) and the XScreenSaver options (--root, --window-id, --window,
// --look, --wireframe, --grid, --fps, --no-fps, --delay, --speed, --opening,
// --chrome-picture, --backdrop, --help), both turned into one of the saver's
// modes.

#include "platform/win32.h"
#include "saver/saver_options.h"

enum SaverMode {
    SaverSettings,  // the settings dialog, owned by Window when there is one
    SaverPreview,   // drawn into Window (or the desktop), never ended by input
    SaverRun,       // the whole virtual screen, ended by input
    SaverWindowed,  // a window of its own, ended by input like SaverRun
    SaverIgnored,   // nothing to do (/a, or /p without a window)
    SaverUsage,     // options not understood
    SaverHelp       // --help: the options, printed
};

struct SaverArgs {
    SaverMode Mode;
    HWND Window;     // the parent (preview) or the owner (settings); null if none
    bool OnDesktop;  // preview on the desktop window itself (--root without $XSCREENSAVER_WINDOW)
    SaverOptions Options;
    // Windows hands /p a child of its settings dialog: a top-level window
    // (the desktop's, another program's) is no parent.
    bool ParentMustBeChild;
    // --window-id names a window the user typed: one that is not there is
    // an error worth saying, where a parent gone later is not.
    bool MissingParentIsError;
    // SaverUsage: what was not understood, one line naming the option.
    char Problem[160];
};

// A Windows command line, without the program's name: "/" or "-", a letter
// in either case, then a window handle in decimal after a space or ":".
// The options are the defaults: Windows keeps them in the registry.
SaverArgs ParseSaverCommandLine(const char* CommandLine);

// XScreenSaver's options (argv[0] is the program's name), with one or two
// dashes. ScreensaverWindow is $XSCREENSAVER_WINDOW, or null when unset.
SaverArgs ParseXScreenSaverArgs(int Count, const char* const* Args, const char* ScreensaverWindow);

// What --help prints.
extern const char SaverHelpText[];
