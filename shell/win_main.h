#pragma once

#include "platform/win32.h"

// The GUI entry point: opens the render window, runs the frame loop until
// Escape or WM_QUIT, releases the window and returns 0; returns
// WindowSetUpFailed at once when the window could not be made. C linkage,
// as the runtime's start-up code calls it.
extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// The exit code of a failed window set-up (the boxes have said why): not
// 0, which would report success, nor 1, a picture that failed to load.
constexpr int WindowSetUpFailed = 2;

// True once the start-up code has set the floating-point unit (before WinMain).
extern bool FloatingPointUnitReady;
