#pragma once

// Message side of the fake Win32: the message queue, dispatching to the
// registered class's window procedure, the default procedure, the quit
// request, the timer and the tick clock.
//
// Lines in FakeWin32::Calls() (handles print as FakeWin32::HandleArg says;
// message numbers in hex, wParam and lParam in decimal):
//   "PeekMessageA(NULL, 0, 0, 1)"  "TranslateMessage(Window, 0x100)"
//   "DispatchMessageA(Window, 0x100, 27, 0)"  "DefWindowProcA(Window, 0x112, 0, 0)"
//   "PostQuitMessage(0)"  "SetTimer(Window, 1, 500, NULL)"  "GetTickCount()"
//
// PeekMessageA and SetTimer can be made to fail with FakeWin32::FailCall:
// PeekMessageA then says "no message" (the queue is left as it is), SetTimer
// gives 0.

#include <cstddef>
#include <initializer_list>

#include "platform/win32.h"

namespace FakeWin32 {

// Message queue. PeekMessageA takes one message per call, PostQuitMessage
// appends WM_QUIT, DispatchMessageA hands a message for a window to the
// registered class's window procedure.
void QueueMessage(HWND Target, UINT Message, WPARAM wParam = 0, LPARAM lParam = 0);
size_t QueuedMessageCount();

// What DefWindowProcA returns.
void SetDefWindowProcResult(LRESULT Result);

// Clock. GetTickCount returns the scripted values in order; once they are
// used up it keeps returning the last one (0 after a reset).
void ScriptTicks(std::initializer_list<DWORD> Ticks);
void SetTickCount(DWORD Tick);

// A frame loop that never ends would hang the test: PeekMessageA throws this
// after Limit calls since the reset (default 100000).
struct RunawayLoop {};
void SetPeekLimit(int Limit);

}  // namespace FakeWin32
