#pragma once

// What the areas of the browser's Win32 slice share. The page holds one
// canvas, so the slice keeps one window with one WebGL context on it.

#include "platform/win32.h"

// The canvas the window draws into, as html5.h names targets.
constexpr const char* WebCanvasTarget = "#canvas";

// WM_SIZE's lParam: the client width in the low word, the height in the high.
inline LPARAM WebSizeParam(int Width, int Height)
{
    return static_cast<LPARAM>((static_cast<DWORD>(Height & 0xFFFF) << 16) | static_cast<DWORD>(Width & 0xFFFF));
}
constexpr UINT WebSizeRestored = 0;  // SIZE_RESTORED
constexpr WPARAM WebVkMenu = 0x12;   // VK_MENU, either Alt key
constexpr WPARAM WebVkF10 = 0x79;    // VK_F10
constexpr LPARAM WebKeyAltDown = LPARAM(1) << 29;
constexpr LPARAM WebKeyWasDown = LPARAM(1) << 30;
constexpr LPARAM WebKeyReleased = LPARAM(1) << 31;

// The live window, or null.
HWND WebWindow();
// Calls the window procedure of the window's class directly, as Windows
// does for sent messages. 0 for a handle that is not the live window.
LRESULT WebSendMessage(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam);
// The canvas's drawing size, which is the window's client area.
void WebClientSize(int& Width, int& Height);

// Messages: key and resize events start flowing to the window once it is
// made, and stop with it; its timers and queued messages go with it.
void WebStartWindowEvents(HWND Window);
void WebForgetWindowMessages(HWND Window);
// Called by SwapBuffers once a frame is out: the test clock moves on.
void WebFramePresented();

// The page's state line and the end of the run, for the visitor.
void WebShowEnded(int ExitCode);
