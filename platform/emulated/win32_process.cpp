// The process side of the emulated Windows: the module handle, the process
// heap through malloc, and the end of the process, which is the host's.

#include <cstdint>
#include <cstdlib>

#include "platform/emulated/emulated_host.h"

namespace {

// Handles only need to be distinct and non-null; these give them.
char ModuleMarker;
HANDLE const ProcessHeap = reinterpret_cast<HANDLE>(static_cast<intptr_t>(1));

}  // namespace

extern "C" {

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    // Only the program's own module exists here.
    if (lpModuleName != nullptr) return nullptr;
    return reinterpret_cast<HMODULE>(&ModuleMarker);
}

HANDLE WINAPI GetProcessHeap(void) { return ProcessHeap; }

LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes)
{
    (void)dwFlags;
    if (hHeap != ProcessHeap) return nullptr;
    return malloc(dwBytes > 0 ? dwBytes : 1);
}

BOOL WINAPI HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem)
{
    (void)dwFlags;
    if (hHeap != ProcessHeap) return FALSE;
    free(lpMem);
    return TRUE;
}

void WINAPI ExitProcess(UINT uExitCode) { HostExitProcess(uExitCode); }

}  // extern "C"
