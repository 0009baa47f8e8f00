#pragma once

#include "platform/win32.h"

// The GUI entry point: opens the render window, runs the frame loop until
// Escape or WM_QUIT, releases the window and returns 0. C linkage, as the
// runtime's start-up code calls it.
extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// True once the start-up code has set the floating-point unit (before WinMain).
extern bool FloatingPointUnitReady;
