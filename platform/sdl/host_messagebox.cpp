// Message boxes of the SDL host: a real SDL box with one OK button; a line
// on stderr only when no display can be had.

#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_host.h"

namespace {

Uint32 BoxKind(UINT Type)
{
    switch (Type & 0xF0) {
    case 0x10: return SDL_MESSAGEBOX_ERROR;        // MB_ICONERROR
    case 0x30: return SDL_MESSAGEBOX_WARNING;      // MB_ICONWARNING
    case 0x40: return SDL_MESSAGEBOX_INFORMATION;  // MB_ICONINFORMATION
    default: return 0;
    }
}

}  // namespace

void HostMessageBox(HWND Owner, const char* Text, const char* Caption, UINT Type)
{
    // A trace for watching from outside, as Wine's msgbox channel gives:
    // the box's own text cannot be read off the screen.
    const char* Trace = SDL_getenv("GLIMMERAX_TRACE");
    if (Trace != nullptr && strstr(Trace, "msgbox") != nullptr) {
        fprintf(stderr, "msgbox: %s: %s\n", Caption, Text);
        fflush(stderr);
    }
    SDL_Window* Parent = Owner != nullptr ? TheSdlSide.Window : nullptr;
    Uint32 Kind = BoxKind(Type);
    if (SdlRetried([&] { return SDL_ShowSimpleMessageBox(Kind, Caption, Text, Parent) == 0; })) return;
    fprintf(stderr, "%s: %s\n", Caption, Text);
    fflush(stderr);
}
