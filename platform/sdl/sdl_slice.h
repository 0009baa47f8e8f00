#pragma once

// What the window and message halves of the SDL layer share. The program
// makes one window with one OpenGL context, so the layer keeps one of each.

#include <SDL.h>

#include "platform/win32.h"

// Codes the program itself never names, but the layer hands out or handles.
constexpr UINT SdlSizeRestored = 0;   // SIZE_RESTORED
constexpr UINT SdlSizeMinimized = 1;  // SIZE_MINIMIZED
constexpr UINT SdlSizeMaximized = 2;  // SIZE_MAXIMIZED

// WM_SIZE's lParam: the client width in the low word, the height in the high.
inline LPARAM SdlSizeParam(int Width, int Height)
{
    return static_cast<LPARAM>((static_cast<DWORD>(Height & 0xFFFF) << 16) | static_cast<DWORD>(Width & 0xFFFF));
}
constexpr WPARAM SdlVkMenu = 0x12;    // VK_MENU, either Alt key
constexpr WPARAM SdlVkF4 = 0x73;      // VK_F4
constexpr WPARAM SdlVkF10 = 0x79;     // VK_F10
constexpr LPARAM SdlKeyAltDown = LPARAM(1) << 29;
constexpr LPARAM SdlKeyWasDown = LPARAM(1) << 30;
constexpr LPARAM SdlKeyReleased = LPARAM(1) << 31;

// The window behind an HWND, or null when the handle is not a live window.
SDL_Window* SdlWindowOf(HWND Window);
// The live window whose SDL id this is; id 0 (an event with no focus
// window) means the one window there is.
HWND SdlWindowFromId(Uint32 Id);
// Calls the window procedure of the window's class directly, as Windows
// does for sent messages. 0 for a handle that is not a live window.
LRESULT SdlSendMessage(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam);

// Called by DestroyWindow: its timers stop and its queued messages go.
void SdlForgetWindowMessages(HWND Window);

// From the saver area: X errors about a host's window that goes away while
// we draw into it no longer end the process.
void SdlWatchHostWindow(unsigned long XId);

// The Windows virtual-key code for a key, 0 for keys the program cannot see.
WPARAM SdlVirtualKey(const SDL_Keysym& Key);

// Why the last window step failed, in SDL's words with the step named
// (one line), for the Linux program to print after its boxes; "" while no
// step has failed. SdlNoteFailure takes SDL's current error.
void SdlNoteFailure(const char* Step);
const char* SdlFailureReason();

// An X server can drop a connection made just as another one closes (Xvfb
// does so often), and SDL connects anew for every message box. So a step
// that connects is tried a few times, briefly apart, before it counts as
// failed.
template <typename Step>
bool SdlRetried(Step Connect)
{
    for (Uint32 Pause = 10; Pause <= 80; Pause *= 2) {
        if (Connect()) return true;
        SDL_Delay(Pause);
    }
    return Connect();
}
