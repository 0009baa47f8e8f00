#pragma once

// A preview's parent: the window of another program that the saver draws
// into (the settings dialog's little monitor, $XSCREENSAVER_WINDOW, a
// --window-id), checked before the run and followed during it.

#include "platform/win32.h"
#include "saver/saver_args.h"

// 0 when Parent may be drawn into; else the exit code, negative for a
// quiet 0 (a parent that is not one), 2 for a window the user named that
// is not there (said on stderr).
int CheckSaverParent(const SaverArgs& Args, HWND Parent);

// Once a pass: the saver's window takes the parent's client size when that
// changed since Known (which is then updated). False when the parent is
// gone, which ends the preview.
bool FollowSaverParent(HWND Parent, RECT& Known);
