// The process side of the Win32 slice in the browser: the module handle,
// the process heap through malloc, and the end of the process, which stops
// the program and shows the page's ended state.

#include <cstdint>
#include <cstdlib>

#include <emscripten.h>

#include "platform/web/web_slice.h"

namespace {

// Handles only need to be distinct and non-null; these give them.
char ModuleMarker;
HANDLE const ProcessHeap = reinterpret_cast<HANDLE>(static_cast<intptr_t>(1));

// What the page said already (a browser without WebGL) stays in front.
EM_JS(void, WebEnded, (int Code), {
    Module['exitCode'] = Code;
    var Failed = document.body.dataset.state === 'failed';
    document.body.dataset.state = 'ended';
    var Status = document.getElementById('status');
    var Ended = Code === 0 ? 'The demo has ended.' : 'The demo has ended (exit code ' + Code + ').';
    if (Status) Status.textContent = Failed ? Status.textContent + ' ' + Ended : Ended;
    if (typeof Module['onEnded'] === 'function') Module['onEnded'](Code);
});

}  // namespace

void WebShowEnded(int ExitCode) { WebEnded(ExitCode); }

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

// Nothing of the program runs after this: the page says so, and the
// runtime stops where it stands.
void WINAPI ExitProcess(UINT uExitCode)
{
    WebShowEnded(static_cast<int>(uExitCode));
    emscripten_force_exit(static_cast<int>(uExitCode));
    abort();  // not reached
}

}  // extern "C"
