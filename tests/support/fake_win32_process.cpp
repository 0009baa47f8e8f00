// Process side of the fake Win32: the module handle, a heap of real blocks
// of exactly the size asked for, and an exit that throws.

#include "tests/support/fake_win32.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::vector<size_t> AllocationSizes;
struct HeapBlock {
    void* Address;
    size_t Size;
};
// Never destroyed, so blocks still held at exit stay reachable for the leak checker.
std::vector<HeapBlock>& AllocatedBlocks = *new std::vector<HeapBlock>;

// Any non-null value does: the fake keeps one heap.
HANDLE const FakeHeap = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x4EA9));

void ResetProcess()
{
    AllocationSizes.clear();
    for (const HeapBlock& Block : AllocatedBlocks) free(Block.Address);
    AllocatedBlocks.clear();
}

const bool ResetHookRegistered = (FakeWin32::AddResetHook(&ResetProcess), true);

}  // namespace

namespace FakeWin32 {

const std::vector<size_t>& HeapAllocations() { return AllocationSizes; }

int HeapBlocksInUse() { return static_cast<int>(AllocatedBlocks.size()); }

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
    if (Block != nullptr) AllocatedBlocks.push_back(HeapBlock{Block, dwBytes});
    return Block;
}

// Only blocks of this heap still in use can be freed: a second free of the
// same block, or a stranger's pointer, fails and is left alone.
BOOL WINAPI HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem)
{
    (void)dwFlags;
    auto Found = std::find_if(AllocatedBlocks.begin(), AllocatedBlocks.end(),
                              [lpMem](const HeapBlock& Block) { return Block.Address == lpMem; });
    FakeWin32::Record("HeapFree(" + (Found != AllocatedBlocks.end() ? std::to_string(Found->Size) : std::string("?")) +
                      ")");
    if (FakeWin32::ShouldFail("HeapFree") || hHeap != FakeHeap || Found == AllocatedBlocks.end()) return FALSE;
    free(Found->Address);
    AllocatedBlocks.erase(Found);
    return TRUE;
}

void WINAPI ExitProcess(UINT uExitCode)
{
    FakeWin32::Record("ExitProcess(" + std::to_string(uExitCode) + ")");
    throw FakeWin32::ProcessExit{uExitCode};
}

}  // extern "C"
