// Process side of the fake Win32: the module handle, a heap of real blocks
// of exactly the size asked for, and an exit that throws.

#include "tests/support/fake_win32.h"

#include <cstdlib>

namespace {

std::vector<size_t> AllocationSizes;
// Never destroyed, so blocks still held at exit stay reachable for the leak checker.
std::vector<void*>& AllocatedBlocks = *new std::vector<void*>;

// Any non-null value does: the fake keeps one heap.
HANDLE const FakeHeap = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x4EA9));

void ResetProcess()
{
    AllocationSizes.clear();
    for (void* Block : AllocatedBlocks) free(Block);
    AllocatedBlocks.clear();
}

const bool ResetHookRegistered = (FakeWin32::AddResetHook(&ResetProcess), true);

}  // namespace

namespace FakeWin32 {

const std::vector<size_t>& HeapAllocations() { return AllocationSizes; }

}  // namespace FakeWin32

extern "C" {

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    (void)ResetHookRegistered;
    FakeWin32::Record("GetModuleHandleA(" + FakeWin32::TextArg(lpModuleName) + ")");
    if (FakeWin32::ShouldFail("GetModuleHandleA")) return nullptr;
    return FakeWin32::Instance;
}

HANDLE WINAPI GetProcessHeap(void)
{
    FakeWin32::Record("GetProcessHeap()");
    if (FakeWin32::ShouldFail("GetProcessHeap")) return nullptr;
    return FakeHeap;
}

LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes)
{
    (void)dwFlags;
    FakeWin32::Record("HeapAlloc(" + std::to_string(dwBytes) + ")");
    AllocationSizes.push_back(dwBytes);
    if (FakeWin32::ShouldFail("HeapAlloc") || hHeap != FakeHeap) return nullptr;
    // Exactly the size asked for, so the sanitizers see any access past it.
    void* Block = malloc(dwBytes > 0 ? dwBytes : 1);
    if (Block != nullptr) AllocatedBlocks.push_back(Block);
    return Block;
}

void WINAPI ExitProcess(UINT uExitCode)
{
    FakeWin32::Record("ExitProcess(" + std::to_string(uExitCode) + ")");
    throw FakeWin32::ProcessExit{uExitCode};
}

}  // extern "C"
