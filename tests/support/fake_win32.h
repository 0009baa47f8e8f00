#pragma once

// Scripted fake of the Win32 slice for unit tests (Linux, and the cross-built
// suite under Wine). Every fake function records a line in Calls(), can be
// made to fail through FailCall(), and message boxes are kept in Boxes().
//
// The fake is split by area: fake_win32.cpp (log, failure injection, message
// boxes, process exit), fake_win32_files.cpp (files, heap) and
// fake_win32_window.cpp (window, messages, timer, clock, pixel formats, WGL).
// Each area registers a reset hook so FakeWin32::Reset() clears everything.

#include <string>
#include <vector>

#include "platform/win32.h"

namespace FakeWin32 {

// Clears the call log, boxes, pending failures and the state of every area.
void Reset();
void AddResetHook(void (*Hook)());

// The calls made so far, one line each, e.g. "CreateFileA(chrome.bmp)".
const std::vector<std::string>& Calls();
void Record(const std::string& Line);

// The Occurrence-th next call of Function (1 = the very next one) fails in
// the way that function reports failure.
void FailCall(const std::string& Function, int Occurrence = 1);
// Called once by every fake function; true when this call is to fail.
bool ShouldFail(const char* Function);

struct Box {
    std::string Text;
    std::string Caption;
    UINT Flags;
    HWND Owner;
};
const std::vector<Box>& Boxes();

// ExitProcess does not return: the fake throws this, tests catch it.
struct ProcessExit {
    UINT Code;
};

}  // namespace FakeWin32
