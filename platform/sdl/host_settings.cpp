// The settings area of the SDL host: the swap interval through SDL, and
// whether a parent's X window is top-level, asked of the X server.

#include <X11/Xlib.h>

#include "platform/sdl/sdl_host.h"

bool HostSetSwapInterval(int Interval) { return SDL_GL_SetSwapInterval(Interval) == 0; }

// A window whose parent is the root, or that a window manager manages
// (WM_STATE, which it sets on the clients it frames), is top-level.
bool HostForeignWindowIsTopLevel(HWND Handle)
{
    Display* Server = SdlXServer();
    if (Server == nullptr) return true;
    const Window Id = static_cast<Window>(reinterpret_cast<uintptr_t>(Handle));
    Window Root = 0, Parent = 0, *Children = nullptr;
    unsigned Count = 0;
    if (XQueryTree(Server, Id, &Root, &Parent, &Children, &Count) == 0) return true;
    if (Children != nullptr) XFree(Children);
    if (Parent == Root) return true;
    Atom State = XInternAtom(Server, "WM_STATE", True);
    if (State == None) return false;
    Atom Type = None;
    int Format = 0;
    unsigned long Items = 0, After = 0;
    unsigned char* Data = nullptr;
    const bool Managed = XGetWindowProperty(Server, Id, State, 0, 2, False, AnyPropertyType, &Type, &Format, &Items,
                                            &After, &Data) == Success &&
                         Type != None;
    if (Data != nullptr) XFree(Data);
    return Managed;
}
