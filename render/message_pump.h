#pragma once

// The message pump both frame loops share (the program's and the
// screensaver's): messages first, a frame only when none is waiting.

#include "platform/win32.h"

// Takes one waiting message, if any: WM_QUIT sets Quit, any other is
// translated and dispatched. False when the queue was empty, which is when
// the loop draws a frame.
bool PumpMessage(bool& Quit);
