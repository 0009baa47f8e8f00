#pragma once

// The screensaver's window: over the whole virtual screen (run), inside a
// parent window (preview) or on its own (windowed), with its GL context, and
// the window procedure that ends the run on input.

#include <cstdint>

#include "platform/win32.h"
#include "saver/saver_args.h"
#include "saver/saver_pictures.h"

extern HWND SaverWindow;
extern HDC SaverDeviceContext;
extern HGLRC SaverRenderContext;
extern int32_t SaverFrameCount;  // frames since the last tick of the rate timer
extern int32_t SaverRate;        // frames per second, renewed every 500 ms

// A mouse that moves no further than this from where it was first seen
// (in either direction) is a table knocked, not a user.
constexpr LONG SaverMouseSlack = 4;

// Makes the window and its context and sets the renderer up with the two
// pictures (InitRendererWithPictures). False, quietly, when a step fails: a
// screensaver that cannot start shows nothing. SwapInterval: 1 waits for
// the display's refresh where the driver lets it, 0 does not wait.
bool CreateSaverWindow(SaverMode Mode, HWND Parent, int SwapInterval, const SaverPictures& Pictures);

// The viewport and projection of the saver's own view: the program's 45
// degrees where the backdrop fills that, and on a wider screen a narrower
// angle, so the backdrop reaches every edge and no bars show.
void SaverViewport(int32_t Width, int32_t Height);
// Releases the context, the window and the class; quiet as well.
void DestroySaverWindow();

// Run: WM_DISPLAYCHANGE moves the window onto the new virtual screen.
// Run and windowed: a key, a click, lost activation or a mouse moved beyond
// SaverMouseSlack end it. Preview: input is the parent's business.
LRESULT CALLBACK SaverWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
