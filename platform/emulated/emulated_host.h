#pragma once

// The host contract of the emulated Windows: what a non-Windows side
// (platform/sdl/, platform/web/) implements so that platform/emulated/
// can give the program the Win32 calls of platform/win32.h. Everything
// Windows itself decides (handles, the queue and its order, timers,
// DefWindowProcA, files and process over POSIX) lives in the shared layer;
// a side implements the list below and nothing else.
//
// A side defines every hook of an area in platform/<side>/host_<area>.cpp.
// The saver and settings areas are needed only by a side that builds the
// screensaver; a side without them does not link their
// platform/emulated/win32_<area>.cpp either.
// Hooks are called only while the shared layer's own checks have passed:
// the window they name is the one live window.

#include "platform/win32.h"

// A pixel format as the shared layer keeps it: the framebuffer a
// descriptor asks for, in bits per channel.
struct EmulatedPixelFormat {
    int Red, Green, Blue, Alpha, Depth, Stencil;
    bool DoubleBuffer;
};
bool SamePixelFormat(const EmulatedPixelFormat& A, const EmulatedPixelFormat& B);

// What CreateWindowExA asks of the host's surface.
struct EmulatedSurface {
    const char* Title;
    int X, Y;                    // UseDefaultPosition where the desktop decides
    int Width, Height;           // the client area, at least 1 x 1
    bool Resizable;              // WS_THICKFRAME
    bool Borderless;             // WS_POPUP, or no caption
    HWND ForeignParent;          // a window not ours to draw into (a screensaver's parent), or null
    EmulatedPixelFormat Format;  // the format chosen last, or the program's own
};
constexpr int UseDefaultPosition = static_cast<int>(0x80000000u);  // CW_USEDEFAULT

// ---- host: window
// The first window class is the program's first contact with the display:
// false when there is none. Every successful HostOpenDisplay is matched by
// one HostCloseDisplay, when its class is unregistered.
bool HostOpenDisplay();
void HostCloseDisplay();
// The one window's surface, made hidden; false when it cannot be made.
bool HostCreateSurface(const EmulatedSurface& Surface);
void HostDestroySurface();
// SetPixelFormat, once per window: the surface takes the format (a side
// may have to make it again, hidden or shown as it was).
bool HostSetPixelFormat(const EmulatedPixelFormat& Format);
// The one GL context on the surface: made (not current), made current or
// released, deleted.
bool HostCreateContext(const EmulatedPixelFormat& Format);
bool HostMakeContextCurrent(bool Current);
void HostDeleteContext();
// SwapBuffers: the frame is presented; a side whose environment (a
// browser) runs its events between frames yields here.
void HostPresent();
void HostShowSurface(bool Shown);
void HostClientSize(int& Width, int& Height);
void HostRaiseSurface();
void HostFocusSurface();
void HostSetTitle(const char* Title);
void HostShowCursor(bool Shown);

// ---- host: messages
// Called by PeekMessageA before it looks at the queue: the host's waiting
// events go in as messages (EmulatedPostMessage, EmulatedKeyMessage).
void HostPollEvents();
// Milliseconds, wrapping in 32 bits as GetTickCount does.
DWORD HostTickCount();

// ---- host: messagebox
// Modal: returns once the box is closed. Caption and text are never null;
// the owner is the live window or null.
void HostMessageBox(HWND Owner, const char* Text, const char* Caption, UINT Type);

// ---- host: process
// Nothing of the program runs after this.
[[noreturn]] void HostExitProcess(UINT ExitCode);

// ---- host: saver
// The box around every screen; false when it cannot be told.
bool HostVirtualScreen(RECT& Screen);
// The client size of a window that is not ours (a parent's, by its handle);
// false when there is no such window.
bool HostForeignWindowSize(HWND Window, int& Width, int& Height);
// MoveWindow on our own window, when it does not draw into a parent's.
void HostMoveSurface(int X, int Y, int Width, int Height);
// The desktop, as a handle a window can be made inside of; null if none.
HWND HostDesktopWindow();
// The program file's path, zero-terminated, or false.
bool HostModulePath(char* Path, size_t Size);

// ---- host: settings
// The swap interval of the current context (1: wait for the display's
// refresh, 0: do not); false when the driver has none.
bool HostSetSwapInterval(int Interval);
// A window not ours (a parent's, by its handle) that is top-level: the
// desktop's child, or one a window manager manages.
bool HostForeignWindowIsTopLevel(HWND Window);
// ---- end of the host contract

// What the shared layer gives its hosts.

// Codes the program itself never names, but the layer hands out or handles.
constexpr UINT SizeRestored = 0;   // SIZE_RESTORED
constexpr UINT SizeMinimized = 1;  // SIZE_MINIMIZED
constexpr UINT SizeMaximized = 2;  // SIZE_MAXIMIZED
constexpr WPARAM VkMenu = 0x12;    // VK_MENU, either Alt key
constexpr WPARAM VkF4 = 0x73;      // VK_F4
constexpr WPARAM VkF10 = 0x79;     // VK_F10
constexpr LPARAM KeyAltDown = LPARAM(1) << 29;
constexpr LPARAM KeyWasDown = LPARAM(1) << 30;
constexpr LPARAM KeyReleased = LPARAM(1) << 31;

// WM_SIZE's lParam (and a mouse message's): the low word and the high.
inline LPARAM SizeParam(int Width, int Height)
{
    return static_cast<LPARAM>((static_cast<DWORD>(Height & 0xFFFF) << 16) | static_cast<DWORD>(Width & 0xFFFF));
}

// The live window, or null; the window not ours that it draws into, or null.
HWND EmulatedWindow();
HWND EmulatedForeignParent();
// Calls the window procedure of the window's class directly, as Windows
// does for sent messages. 0 for a handle that is not the live window.
LRESULT EmulatedSendMessage(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam);
// Queues a message for PeekMessageA; false when the queue is full.
bool EmulatedPostMessage(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam);
bool EmulatedQueueFull();
// A key as Windows reports it: Alt combinations, Alt itself and F10 are
// system keys; lParam holds the repeat count and the Alt, was-down and
// released bits.
bool EmulatedKeyMessage(HWND Window, WPARAM VirtualKey, bool Down, bool Alt, bool Repeat);

// Called by DestroyWindow: the window's timers stop and its queued
// messages go.
void EmulatedForgetWindowMessages(HWND Window);
