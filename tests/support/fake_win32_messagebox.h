#pragma once

// Message boxes of the fake Win32: each box is kept, and answered with OK.
//
// Line in FakeWin32::Calls(): "MessageBoxA(<caption>: <text>)".
// FakeWin32::Reset() forgets the boxes.

#include <string>
#include <vector>

#include "platform/win32.h"

namespace FakeWin32 {

struct Box {
    std::string Text;
    std::string Caption;
    UINT Flags;
    HWND Owner;
};
// The boxes shown since the last reset, in order.
const std::vector<Box>& Boxes();

}  // namespace FakeWin32
