#pragma once

// Window side of the fake Win32: window class, display modes, cursor, window,
// device context, pixel formats, WGL, timer, title, message queue, clock.
//
// Lines in FakeWin32::Calls() (handles the fake hands out print by name:
// Instance, Cursor, Window, DC, RC; null as NULL; anything else in hex):
//   "GetModuleHandleA(NULL)"            "LoadCursorA(NULL, 32512)"
//   "RegisterClassA(OpenGL)"            "UnregisterClassA(OpenGL, Instance)"
//   "ChangeDisplaySettingsA(800x600x32, 4)"  "ChangeDisplaySettingsA(NULL, 0)"
//   "ShowCursor(FALSE)"
//   "CreateWindowExA(0x40100, OpenGL, Glimmerax by Tessevan, 0x6cf0000, 0, 0, 800, 600, NULL, NULL, Instance, NULL)"
//   "DestroyWindow(Window)"  "GetDC(Window)"  "ReleaseDC(Window, DC)"
//   "ChoosePixelFormat(DC)"  "SetPixelFormat(DC, 7)"  "SwapBuffers(DC)"
//   "wglCreateContext(DC)"  "wglMakeCurrent(DC, RC)"  "wglDeleteContext(RC)"
//   "SetTimer(Window, 1, 500, NULL)"  "ShowWindow(Window, 5)"
//   "SetForegroundWindow(Window)"  "SetFocus(Window)"
//   "SetWindowTextA(Window, <text>)"
//   "PeekMessageA(NULL, 0, 0, 1)"  "TranslateMessage(Window, 0x100)"
//   "DispatchMessageA(Window, 0x100, 27, 0)"  "DefWindowProcA(Window, 0x112, 0, 0)"
//   "PostQuitMessage(0)"  "GetTickCount()"
// (message numbers in hex, wParam and lParam in decimal).
//
// Every function above can be made to fail with FakeWin32::FailCall, in the
// way it reports failure: RegisterClassA 0, ChangeDisplaySettingsA
// DISP_CHANGE_FAILED, CreateWindowExA/GetDC/wglCreateContext null,
// ChoosePixelFormat 0, SetPixelFormat/wglMakeCurrent/wglDeleteContext/
// DestroyWindow/UnregisterClassA/SwapBuffers FALSE, ReleaseDC 0,
// PeekMessageA "no message" (the queue is left as it is).

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win32.h"

namespace FakeWin32 {

inline const HINSTANCE Instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
inline const HCURSOR Cursor = reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x10003));
inline const HWND Window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x20010));
inline const HDC DC = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x30020));
inline const HGLRC RC = reinterpret_cast<HGLRC>(static_cast<uintptr_t>(0x40030));
constexpr ATOM ClassAtom = 0xC1A0;
constexpr int PixelFormatIndex = 7;

// The records the program handed over, as last seen.
bool ClassRegistered();
const WNDCLASSA& RegisteredClass();         // from RegisterClassA
const DEVMODEA& RequestedDisplayMode();     // from the last non-null ChangeDisplaySettingsA
const PIXELFORMATDESCRIPTOR& ChosenFormatRequest();  // from ChoosePixelFormat
const PIXELFORMATDESCRIPTOR& SetFormatRequest();     // from SetPixelFormat
std::string WindowTitle();                  // from CreateWindowExA, then SetWindowTextA
int CursorDisplayCount();                   // ShowCursor's counter, 0 at reset

// What ChangeDisplaySettingsA returns when it is not made to fail.
void SetDisplayChangeResult(LONG Result);
// What DefWindowProcA returns.
void SetDefWindowProcResult(LRESULT Result);

// Message queue. PeekMessageA takes one message per call, PostQuitMessage
// appends WM_QUIT, DispatchMessageA hands a message for a window to the
// registered class's window procedure.
void QueueMessage(HWND Target, UINT Message, WPARAM wParam = 0, LPARAM lParam = 0);
size_t QueuedMessageCount();

// Clock. GetTickCount returns the scripted values in order; once they are
// used up it keeps returning the last one (0 after a reset).
void ScriptTicks(std::initializer_list<DWORD> Ticks);
void SetTickCount(DWORD Tick);

// Runs after each SwapBuffers call with the number of that call (from 1), so
// a test can post messages or move the clock between frames.
void OnSwapBuffers(std::function<void(int Frame)> Step);

// A frame loop that never ends would hang the test: PeekMessageA throws this
// after Limit calls since the reset (default 100000).
struct RunawayLoop {};
void SetPeekLimit(int Limit);

}  // namespace FakeWin32
