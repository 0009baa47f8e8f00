#pragma once

// The screensaver's frame loop, in the window CreateSaverWindow made:
// messages first, then the parent followed, the pacing's wait, one frame.

#include "platform/win32.h"
#include "saver/saver_options.h"

// Runs until WM_QUIT, or until Parent (when not null) is gone; then
// releases the window.
void RunSaverFrames(HWND Parent, const SaverOptions& Options);
