// The saver side of the Win32 slice in the browser: the page is the whole
// screen, the canvas the one window; the module's folder is the in-memory
// file system's root, and one page is one process, so a named mutex is
// only ever asked for once.

#include <cstring>
#include <unistd.h>

#include "platform/web/web_slice.h"

namespace {

DWORD LastError;

// Names of the mutexes this page has made; a second one of a name exists.
const int MaxMutexes = 8;
char MutexNames[MaxMutexes][64];
int MutexCount;

// The page stands for the desktop: a handle that is never a window of ours.
char Desktop;

}  // namespace

extern "C" {

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    (void)hModule;
    const char Path[] = "/glimmerax";
    if (lpFilename == nullptr || nSize == 0) return 0;
    DWORD Length = sizeof Path - 1;
    // As on Windows: a buffer too small gets what fits, and nSize back.
    DWORD Copied = Length < nSize ? Length : nSize - 1;
    memcpy(lpFilename, Path, Copied);
    lpFilename[Copied] = '\0';
    return Length < nSize ? Copied : nSize;
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName)
{
    return lpPathName != nullptr && chdir(lpPathName) == 0 ? TRUE : FALSE;
}

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName)
{
    (void)lpMutexAttributes;
    (void)bInitialOwner;
    LastError = 0;
    if (lpName == nullptr) return reinterpret_cast<HANDLE>(&LastError);
    for (int I = 0; I < MutexCount; I++) {
        if (strncmp(MutexNames[I], lpName, sizeof MutexNames[I] - 1) == 0) {
            LastError = ERROR_ALREADY_EXISTS;
            return reinterpret_cast<HANDLE>(MutexNames[I]);
        }
    }
    if (MutexCount == MaxMutexes) return nullptr;
    strncpy(MutexNames[MutexCount], lpName, sizeof MutexNames[MutexCount] - 1);
    return reinterpret_cast<HANDLE>(MutexNames[MutexCount++]);
}

// Only CreateMutexA sets it in this layer.
DWORD WINAPI GetLastError(void) { return LastError; }

// The virtual screen is the canvas.
int WINAPI GetSystemMetrics(int nIndex)
{
    int Width = 0, Height = 0;
    WebClientSize(Width, Height);
    switch (nIndex) {
    case SM_CXVIRTUALSCREEN: return Width;
    case SM_CYVIRTUALSCREEN: return Height;
    default: return 0;
    }
}

BOOL WINAPI GetClientRect(HWND hWnd, RECT* lpRect)
{
    if (lpRect == nullptr) return FALSE;
    if (hWnd != WebWindow() && hWnd != reinterpret_cast<HWND>(&Desktop)) return FALSE;
    int Width = 0, Height = 0;
    WebClientSize(Width, Height);
    *lpRect = RECT{0, 0, Width, Height};
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd)
{
    return hWnd != nullptr && (hWnd == WebWindow() || hWnd == reinterpret_cast<HWND>(&Desktop)) ? TRUE : FALSE;
}

// The canvas keeps the page's size; the window only hears of it, as WM_SIZE.
BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    (void)X;
    (void)Y;
    (void)bRepaint;
    if (hWnd == nullptr || hWnd != WebWindow()) return FALSE;
    WebSendMessage(hWnd, WM_SIZE, WebSizeRestored, WebSizeParam(nWidth, nHeight));
    return TRUE;
}

HWND WINAPI GetDesktopWindow(void) { return reinterpret_cast<HWND>(&Desktop); }

}  // extern "C"
