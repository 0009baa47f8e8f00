// The saver side of the emulated Windows: the virtual screen, a parent
// window's size and life (by the host's handles), our window moved, the
// module's folder, the one-run mutex as a lock file, and the system time.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ctime>
#include <sys/file.h>
#include <unistd.h>

#include "platform/emulated/emulated_host.h"

namespace {

DWORD LastError;

}  // namespace

extern "C" {

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    (void)hModule;
    if (lpFilename == nullptr || nSize == 0) return 0;
    char Path[4096];
    if (!HostModulePath(Path, sizeof Path)) return 0;
    DWORD Length = static_cast<DWORD>(strlen(Path));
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

// A named mutex held for the life of the process: a lock on a file of the
// user's own, which the system lets go when the process ends.
HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName)
{
    (void)lpMutexAttributes;
    (void)bInitialOwner;
    LastError = 0;
    if (lpName == nullptr) return reinterpret_cast<HANDLE>(&LastError);
    const char* Folder = getenv("XDG_RUNTIME_DIR");
    // A folder too long for the path would leave no room for the name.
    if (Folder == nullptr || Folder[0] != '/' || strlen(Folder) > 256) Folder = "/tmp";
    char Path[512];
    int Used = snprintf(Path, sizeof Path, "%s/glimmerax-%u-", Folder, static_cast<unsigned>(getuid()));
    for (const char* C = lpName; *C != '\0' && Used < static_cast<int>(sizeof Path) - 6; C++) {
        bool Plain = (*C >= 'a' && *C <= 'z') || (*C >= 'A' && *C <= 'Z') || (*C >= '0' && *C <= '9');
        Path[Used++] = Plain ? *C : '_';
    }
    snprintf(Path + Used, sizeof Path - Used, ".lock");
    int File = open(Path, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (File < 0) return nullptr;
    if (flock(File, LOCK_EX | LOCK_NB) != 0) {
        LastError = errno == EWOULDBLOCK ? ERROR_ALREADY_EXISTS : 0;
        close(File);
        return LastError != 0 ? reinterpret_cast<HANDLE>(&LastError) : nullptr;
    }
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(File) + 1);
}

// Only CreateMutexA sets it in this layer.
DWORD WINAPI GetLastError(void) { return LastError; }

void WINAPI GetSystemTimeAsFileTime(FILETIME* lpSystemTimeAsFileTime)
{
    if (lpSystemTimeAsFileTime == nullptr) return;
    timespec Now = {0, 0};
    clock_gettime(CLOCK_REALTIME, &Now);
    // From 1970 to 1601's epoch: 11644473600 seconds.
    const uint64_t Ticks = (static_cast<uint64_t>(Now.tv_sec) + 11644473600ull) * 10000000ull +
                           static_cast<uint64_t>(Now.tv_nsec) / 100u;
    lpSystemTimeAsFileTime->dwLowDateTime = static_cast<DWORD>(Ticks);
    lpSystemTimeAsFileTime->dwHighDateTime = static_cast<DWORD>(Ticks >> 32);
}

int WINAPI GetSystemMetrics(int nIndex)
{
    RECT Screen;
    if (!HostVirtualScreen(Screen)) return 0;
    switch (nIndex) {
    case SM_XVIRTUALSCREEN: return Screen.left;
    case SM_YVIRTUALSCREEN: return Screen.top;
    case SM_CXVIRTUALSCREEN: return Screen.right - Screen.left;
    case SM_CYVIRTUALSCREEN: return Screen.bottom - Screen.top;
    default: return 0;
    }
}

// Our own window by its surface; a parent's window, and ours drawing into
// one, by what the host says of that window now.
BOOL WINAPI GetClientRect(HWND hWnd, RECT* lpRect)
{
    if (lpRect == nullptr || hWnd == nullptr) return FALSE;
    int Width = 0, Height = 0;
    bool Ours = hWnd == EmulatedWindow();
    HWND Foreign = Ours ? EmulatedForeignParent() : hWnd;
    if (Ours && Foreign == nullptr) {
        HostClientSize(Width, Height);
    } else if (!HostForeignWindowSize(Foreign, Width, Height)) {
        return FALSE;
    }
    *lpRect = RECT{0, 0, Width, Height};
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd)
{
    if (hWnd == nullptr) return FALSE;
    if (hWnd == EmulatedWindow()) return TRUE;
    int Width = 0, Height = 0;
    return HostForeignWindowSize(hWnd, Width, Height) ? TRUE : FALSE;
}

// A window drawing into a parent's has the parent's size whatever is asked;
// it only hears of the size, as WM_SIZE, the way Windows tells a child.
BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    (void)bRepaint;
    if (hWnd == nullptr || hWnd != EmulatedWindow()) return FALSE;
    if (EmulatedForeignParent() == nullptr) HostMoveSurface(X, Y, nWidth > 0 ? nWidth : 1, nHeight > 0 ? nHeight : 1);
    EmulatedSendMessage(hWnd, WM_SIZE, SizeRestored, SizeParam(nWidth, nHeight));
    return TRUE;
}

HWND WINAPI GetDesktopWindow(void) { return HostDesktopWindow(); }

}  // extern "C"
