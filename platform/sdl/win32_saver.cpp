// The saver side of the Win32 slice on Linux: the virtual screen from SDL's
// displays, host windows that are X windows (their size and life asked of
// the X server, since SDL does not follow a foreign window), the program's
// folder, and the one-run lock.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/sdl/sdl_slice.h"

namespace {

DWORD LastError;

// A connection of our own for questions about windows that are not ours:
// the host may be asked about before SDL's video is up.
Display* Connection()
{
    static Display* Server = XOpenDisplay(nullptr);
    return Server;
}

bool XError;
int NoteXError(Display*, XErrorEvent*)
{
    XError = true;
    return 0;
}

// The size of an X window, or false when there is no such window. A window
// gone is an X error, caught here rather than ending the process.
bool XWindowSize(Window Id, int& Width, int& Height)
{
    Display* Server = Connection();
    if (Server == nullptr || Id == 0) return false;
    XSync(Server, False);
    XError = false;
    int (*Previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
    XWindowAttributes Attributes;
    Status Ok = XGetWindowAttributes(Server, Id, &Attributes);
    XSync(Server, False);
    XSetErrorHandler(Previous);
    if (Ok == 0 || XError) return false;
    Width = Attributes.width;
    Height = Attributes.height;
    return true;
}

Window XIdOf(HWND Handle) { return static_cast<Window>(reinterpret_cast<uintptr_t>(Handle)); }

// The X window behind one of our own windows that draws into a host's.
Window ForeignIdOf(SDL_Window* Sdl)
{
    if ((SDL_GetWindowFlags(Sdl) & SDL_WINDOW_FOREIGN) == 0) return 0;
    SDL_SysWMinfo Info;
    SDL_VERSION(&Info.version);
    if (!SDL_GetWindowWMInfo(Sdl, &Info) || Info.subsystem != SDL_SYSWM_X11) return 0;
    return Info.info.x11.window;
}

// Set while we draw into a host's window: the host may destroy it at any
// moment (XScreenSaver does, right after its SIGTERM), and the frame in
// progress then draws into a window that is gone. Xlib's default would end
// the process with 1; such errors are dropped here instead, and the next
// IsWindow on the host reports it gone.
unsigned long WatchedHost;
int (*FormerHandler)(Display*, XErrorEvent*);

int DropHostErrors(Display* Server, XErrorEvent* Error)
{
    bool AboutAWindow = Error->error_code == BadWindow || Error->error_code == BadDrawable ||
                        Error->error_code == BadMatch || Error->resourceid == WatchedHost;
    if (WatchedHost != 0 && AboutAWindow) return 0;
    return FormerHandler != nullptr ? FormerHandler(Server, Error) : 0;
}

}  // namespace

void SdlWatchHostWindow(unsigned long XId)
{
    WatchedHost = XId;
    if (FormerHandler == nullptr) FormerHandler = XSetErrorHandler(DropHostErrors);
}

extern "C" {

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    (void)hModule;
    if (lpFilename == nullptr || nSize == 0) return 0;
    char Path[PATH_MAX];
    ssize_t Length = readlink("/proc/self/exe", Path, sizeof Path - 1);
    if (Length <= 0) return 0;
    // As on Windows: a buffer too small gets what fits, and nSize back.
    DWORD Copied = static_cast<DWORD>(Length) < nSize ? static_cast<DWORD>(Length) : nSize - 1;
    memcpy(lpFilename, Path, Copied);
    lpFilename[Copied] = '\0';
    return static_cast<DWORD>(Length) < nSize ? Copied : nSize;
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
    const char* Folder = SDL_getenv("XDG_RUNTIME_DIR");
    if (Folder == nullptr || Folder[0] != '/') Folder = "/tmp";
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

// The virtual screen: the box around every display SDL knows.
int WINAPI GetSystemMetrics(int nIndex)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    for (int Index = 0; Index < SDL_GetNumVideoDisplays(); Index++) {
        SDL_Rect Bounds;
        if (SDL_GetDisplayBounds(Index, &Bounds) != 0) continue;
        if (Index == 0 || Bounds.x < Left) Left = Bounds.x;
        if (Index == 0 || Bounds.y < Top) Top = Bounds.y;
        if (Index == 0 || Bounds.x + Bounds.w > Right) Right = Bounds.x + Bounds.w;
        if (Index == 0 || Bounds.y + Bounds.h > Bottom) Bottom = Bounds.y + Bounds.h;
    }
    switch (nIndex) {
    case SM_XVIRTUALSCREEN: return Left;
    case SM_YVIRTUALSCREEN: return Top;
    case SM_CXVIRTUALSCREEN: return Right - Left;
    case SM_CYVIRTUALSCREEN: return Bottom - Top;
    default: return 0;
    }
}

// Our own window by SDL's size; a host (an X window id as handle) and our
// window drawing into one by what the X server says now.
BOOL WINAPI GetClientRect(HWND hWnd, RECT* lpRect)
{
    if (lpRect == nullptr) return FALSE;
    int Width = 0, Height = 0;
    SDL_Window* Sdl = SdlWindowOf(hWnd);
    Window Foreign = Sdl != nullptr ? ForeignIdOf(Sdl) : XIdOf(hWnd);
    if (Sdl != nullptr && Foreign == 0) {
        SDL_GetWindowSize(Sdl, &Width, &Height);
    } else if (!XWindowSize(Foreign, Width, Height)) {
        return FALSE;
    }
    *lpRect = RECT{0, 0, Width, Height};
    return TRUE;
}

// A host found is watched from then on: it may go while SDL makes our
// window in it (SDL_CreateWindowFrom reads its properties), as at any later
// moment.
BOOL WINAPI IsWindow(HWND hWnd)
{
    if (hWnd == nullptr) return FALSE;
    if (SdlWindowOf(hWnd) != nullptr) return TRUE;
    int Width = 0, Height = 0;
    if (!XWindowSize(XIdOf(hWnd), Width, Height)) return FALSE;
    SdlWatchHostWindow(static_cast<unsigned long>(XIdOf(hWnd)));
    return TRUE;
}

// A window drawing into a host's has the host's size whatever is asked;
// it only hears of the size, as WM_SIZE, the way Windows tells a child.
BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    (void)bRepaint;
    SDL_Window* Sdl = SdlWindowOf(hWnd);
    if (Sdl == nullptr) return FALSE;
    if (ForeignIdOf(Sdl) == 0) {
        SDL_SetWindowPosition(Sdl, X, Y);
        SDL_SetWindowSize(Sdl, nWidth > 0 ? nWidth : 1, nHeight > 0 ? nHeight : 1);
    }
    SdlSendMessage(hWnd, WM_SIZE, SdlSizeRestored, SdlSizeParam(nWidth, nHeight));
    return TRUE;
}

// The X root window, as a handle a window can be made inside of.
HWND WINAPI GetDesktopWindow(void)
{
    Display* Server = Connection();
    if (Server == nullptr) return nullptr;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(DefaultRootWindow(Server)));
}

}  // extern "C"
