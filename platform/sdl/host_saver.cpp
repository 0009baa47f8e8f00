// The saver area of the SDL host: the virtual screen from SDL's displays,
// parent windows that are X windows (their size and life asked of the X
// server, since SDL does not follow a foreign window), moving our window,
// the X root as the desktop, and the program's path.

#include <cstring>
#include <unistd.h>

#include <X11/Xlib.h>

#include "platform/sdl/sdl_host.h"

namespace {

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
    Display* Server = SdlXServer();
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

// Set while we draw into a parent's window: the parent may destroy it at
// any moment (XScreenSaver does, right after its SIGTERM), and the frame in
// progress then draws into a window that is gone. Xlib's default would end
// the process with 1; such errors are dropped here instead, and the next
// IsWindow on the parent reports it gone. The GL driver's graphics context
// for a window that went before it was made never existed, so freeing it
// later fails too (BadGC).
int (*FormerHandler)(Display*, XErrorEvent*);

int DropParentErrors(Display* Server, XErrorEvent* Error)
{
    const unsigned long Watched = TheSdlSide.WatchedParent;
    bool AboutAWindow = Error->error_code == BadWindow || Error->error_code == BadDrawable ||
                        Error->error_code == BadMatch || Error->error_code == BadGC || Error->resourceid == Watched;
    if (Watched != 0 && AboutAWindow) return 0;
    return FormerHandler != nullptr ? FormerHandler(Server, Error) : 0;
}

// The window area notes the parent it draws into in the side's state too.
void WatchParent(unsigned long XId)
{
    TheSdlSide.WatchedParent = XId;
    if (FormerHandler == nullptr) FormerHandler = XSetErrorHandler(DropParentErrors);
}

}  // namespace

// The box around every display SDL knows.
bool HostVirtualScreen(RECT& Screen)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    for (int Index = 0; Index < SDL_GetNumVideoDisplays(); Index++) {
        SDL_Rect Bounds;
        if (SDL_GetDisplayBounds(Index, &Bounds) != 0) continue;
        if (Index == 0 || Bounds.x < Left) Left = Bounds.x;
        if (Index == 0 || Bounds.y < Top) Top = Bounds.y;
        if (Index == 0 || Bounds.x + Bounds.w > Right) Right = Bounds.x + Bounds.w;
        if (Index == 0 || Bounds.y + Bounds.h > Bottom) Bottom = Bounds.y + Bounds.h;
    }
    Screen = RECT{Left, Top, Right, Bottom};
    return true;
}

// A parent's handle is its X window id, asked of the X server now. A parent
// found is watched from then on: it may go while SDL makes our window in it
// (SDL_CreateWindowFrom reads its properties), as at any later moment.
bool HostForeignWindowSize(HWND Handle, int& Width, int& Height)
{
    if (!XWindowSize(XIdOf(Handle), Width, Height)) return false;
    WatchParent(static_cast<unsigned long>(XIdOf(Handle)));
    return true;
}

void HostMoveSurface(int X, int Y, int Width, int Height)
{
    SDL_Window* Sdl = TheSdlSide.Window;
    SDL_SetWindowPosition(Sdl, X, Y);
    SDL_SetWindowSize(Sdl, Width, Height);
}

// The X root window, as a handle a window can be made inside of.
HWND HostDesktopWindow()
{
    Display* Server = SdlXServer();
    if (Server == nullptr) return nullptr;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(DefaultRootWindow(Server)));
}

bool HostModulePath(char* Path, size_t Size)
{
    if (Size == 0) return false;
    ssize_t Length = readlink("/proc/self/exe", Path, Size - 1);
    if (Length <= 0) return false;
    Path[Length] = '\0';
    return true;
}
