#pragma once

// Window side of the fake Win32: window class, display modes, cursor, window,
// device context, pixel formats, WGL, presenting, showing and the title.
//
// Lines in FakeWin32::Calls() (handles print as FakeWin32::HandleArg says):
//   "LoadCursorA(NULL, 32512)"
//   "RegisterClassA(OpenGL)"            "UnregisterClassA(OpenGL, Instance)"
//   "ChangeDisplaySettingsA(800x600x32, 4)"  "ChangeDisplaySettingsA(NULL, 0)"
//   "ShowCursor(FALSE)"
//   "CreateWindowExA(0x40100, OpenGL, Glimmerax by Tessevan, 0x6cf0000, 0, 0, 800, 600, NULL, NULL, Instance, NULL)"
//   "DestroyWindow(Window)"  "GetDC(Window)"  "ReleaseDC(Window, DC)"
//   "ChoosePixelFormat(DC)"  "SetPixelFormat(DC, 7)"  "SwapBuffers(DC)"
//   "wglCreateContext(DC)"  "wglMakeCurrent(DC, RC)"  "wglDeleteContext(RC)"
//   "ShowWindow(Window, 5)"  "SetForegroundWindow(Window)"  "SetFocus(Window)"
//   "SetWindowTextA(Window, <text>)"
//
// These can be made to fail with FakeWin32::FailCall, in the way each
// reports failure: LoadCursorA null, RegisterClassA 0, ChangeDisplaySettingsA
// DISP_CHANGE_FAILED, CreateWindowExA/GetDC/wglCreateContext null,
// ChoosePixelFormat 0, SetPixelFormat/wglMakeCurrent/wglDeleteContext/
// DestroyWindow/UnregisterClassA/SwapBuffers/SetForegroundWindow/
// SetWindowTextA FALSE, ReleaseDC 0.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win32.h"

namespace FakeWin32 {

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

// Runs after each SwapBuffers call with the number of that call (from 1), so
// a test can post messages or move the clock between frames.
void OnSwapBuffers(std::function<void(int Frame)> Step);

}  // namespace FakeWin32
