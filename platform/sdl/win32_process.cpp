// The process side of the Win32 slice on Linux: the module handle, the
// process heap through malloc, process exit through exit.

#include <cstdint>
#include <cstdlib>

#include "platform/win32.h"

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

void WINAPI ExitProcess(UINT uExitCode) { exit(static_cast<int>(uExitCode)); }

}  // extern "C"
