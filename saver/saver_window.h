#pragma once

// The screensaver's window: over the whole virtual screen (run), inside a
// host window (preview) or on its own (windowed), with its GL context, and
// the window procedure that ends the run on input.

#include <cstdint>

#include "platform/win32.h"
#include "saver/saver_args.h"

extern HWND SaverWindow;
extern HDC SaverDeviceContext;
extern HGLRC SaverRenderContext;
extern int32_t SaverFrameCount;  // frames since the last tick of the rate timer
extern int32_t SaverRate;        // frames per second, renewed every 500 ms

// A mouse that moves no further than this from where it was first seen
// (in either direction) is a table knocked, not a user.
constexpr LONG SaverMouseSlack = 4;

// Makes the window and its context and runs InitRenderer. False, quietly,
// when a step fails: a screensaver that cannot start shows nothing.
bool CreateSaverWindow(SaverMode Mode, HWND Parent);
// Releases the context, the window and the class; quiet as well.
void DestroySaverWindow();

// Run and windowed: a key, a click, lost activation or a mouse moved beyond
// SaverMouseSlack end it. Preview: input is the host's business.
LRESULT CALLBACK SaverWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
