#pragma once

// Saver side of the fake Win32: the virtual screen, window sizes and life,
// the module's file name, the current folder, the one-run mutex, the
// system time.
//
// Lines in FakeWin32::Calls() (handles print as FakeWin32::HandleArg says):
//   "GetModuleFileNameA(NULL)"  "SetCurrentDirectoryA(<path>)"
//   "CreateMutexA(<name>)"  "GetLastError()"  "GetSystemTimeAsFileTime()"
//   "GetSystemMetrics(78)"  "GetClientRect(Window)"  "IsWindow(Window)"
//   "MoveWindow(Window, 0, 0, 640, 480)"  "GetDesktopWindow()"
// SetCurrentDirectoryA, GetClientRect, MoveWindow and CreateMutexA can be
// made to fail with FakeWin32::FailCall (FALSE, or a null handle).

#include <cstdint>
#include <string>

#include "platform/win32.h"

namespace FakeWin32 {

// A window not of this process (a preview's parent), and the desktop.
inline const HWND Parent = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x50040));
inline const HWND Desktop = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10010));

// The virtual screen GetSystemMetrics reports (default: one 1024 x 768 monitor at 0, 0).
void SetVirtualScreen(int Left, int Top, int Width, int Height);
// A window's client size; IsWindow is true for the windows given one.
// Window and Desktop start at 1024 x 768; Parent has none until given.
void SetClientSize(HWND Window, int Width, int Height);
// The window is gone: IsWindow and GetClientRect say so from now on.
void ForgetWindow(HWND Window);
// What GetModuleFileNameA gives (default "C:\\Saver\\glimmerax.scr").
void SetModuleFileName(const std::string& Path);
// The folders SetCurrentDirectoryA was given, the last one current.
std::string CurrentDirectory();
// CreateMutexA finds the mutex already made by another process.
void SetMutexTaken(bool Taken);
// What GetSystemTimeAsFileTime gives (default 0).
void SetSystemTime(uint64_t FileTime);

}  // namespace FakeWin32
