#pragma once

// Process side of the fake Win32: the module handle, the process heap (real
// blocks of exactly the size asked for) and process exit.
//
// Lines in FakeWin32::Calls():
//   "GetModuleHandleA(NULL)"  "GetProcessHeap()"  "HeapAlloc(<bytes>)"
//   "HeapFree(<bytes>)" (or "HeapFree(?)" for a block not of this heap)
//   "ExitProcess(<code>)"
// GetModuleHandleA, GetProcessHeap and HeapAlloc can be made to fail with
// FakeWin32::FailCall; each then gives null. HeapFree fails with FALSE.
// FakeWin32::Reset() forgets the allocation log and releases the blocks.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace FakeWin32 {

// The module handle GetModuleHandleA gives.
inline const HINSTANCE Instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));

// Sizes of the blocks HeapAlloc handed out since the last reset, in order.
const std::vector<size_t>& HeapAllocations();
// Blocks HeapAlloc handed out and HeapFree has not taken back.
int HeapBlocksInUse();

// ExitProcess does not return: the fake throws this, tests catch it.
struct ProcessExit {
    UINT Code;
};

}  // namespace FakeWin32
