// The window area of the SDL host: SDL's video, the one SDL window (or a
// parent's X window drawn into), its OpenGL context, presenting, showing,
// focus, the title and the cursor.

#include <cstring>

#include "platform/sdl/sdl_host.h"

namespace {

struct Surface {
    SDL_Window* Sdl;
    Uint32 SdlFlags;
    int X, Y, Width, Height;
    EmulatedPixelFormat CreatedWith;  // on X11 the visual is fixed when the window is made
    bool Shown;
    bool Foreign;  // draws into a parent's X window
};
Surface TheSurface;

// The other areas know the live window by the side's state.
void KeepSurface(const Surface& S)
{
    TheSurface = S;
    TheSdlSide.Window = S.Sdl;
}

SDL_GLContext TheContext;

void NoteReason(const char* Step, const char* Reason)
{
    // Where SDL looked for a display: it only says what it did not find.
    const char* X11 = SDL_getenv("DISPLAY");
    const char* Wayland = SDL_getenv("WAYLAND_DISPLAY");
    char Where[256] = "";
    if (strcmp(Step, "no display") == 0) {
        if (X11 == nullptr && Wayland == nullptr)
            SDL_snprintf(Where, sizeof Where, " (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        else if (Wayland == nullptr)
            SDL_snprintf(Where, sizeof Where, " (no X display answers at DISPLAY=%s)", X11);
        else
            SDL_snprintf(Where, sizeof Where, " (DISPLAY=%s, WAYLAND_DISPLAY=%s)", X11 != nullptr ? X11 : "",
                         Wayland);
    }
    char* FailureReason = TheSdlSide.FailureReason;
    SDL_snprintf(FailureReason, sizeof TheSdlSide.FailureReason, "%s: %s%s", Step,
                 Reason != nullptr && Reason[0] != '\0' ? Reason : "no reason given", Where);
    // One line, whatever SDL's text holds.
    for (char* C = FailureReason; *C != '\0'; C++) {
        if (*C == '\n' || *C == '\r') *C = ' ';
    }
}

// Takes SDL's current error.
void NoteFailure(const char* Step) { NoteReason(Step, SDL_GetError()); }

void ApplyFormat(const EmulatedPixelFormat& Format)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, Format.Red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, Format.Green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, Format.Blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, Format.Alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, Format.Depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, Format.Stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, Format.DoubleBuffer ? 1 : 0);
    // The program draws with OpenGL 1.1 immediate mode.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

SDL_Window* MakeSdlWindow(const Surface& S, const char* Title, const EmulatedPixelFormat& Format)
{
    ApplyFormat(Format);
    return SDL_CreateWindow(Title, S.X, S.Y, S.Width, S.Height, S.SdlFlags);
}

// Without XDG_RUNTIME_DIR (and without an absolute WAYLAND_DISPLAY) no
// Wayland compositor can be reached, and libwayland says so on stderr at
// each of SDL's probes, before the program's own line: so SDL is not sent
// looking for one then, unless someone chose the drivers.
void SkipUnreachableWayland()
{
    const char* Runtime = SDL_getenv("XDG_RUNTIME_DIR");
    const char* Wayland = SDL_getenv("WAYLAND_DISPLAY");
    bool Reachable = (Runtime != nullptr && Runtime[0] == '/') || (Wayland != nullptr && Wayland[0] == '/');
    if (!Reachable && SDL_getenv("SDL_VIDEODRIVER") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen,dummy");
}

// SDL falls back to drivers that show nothing; a program nobody can see or
// stop is no window, unless someone asked for such a driver.
bool StartVideo()
{
    SkipUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        NoteFailure("no display");
        return false;
    }
    const char* Driver = SDL_GetCurrentVideoDriver();
    bool Invisible = Driver != nullptr && (strcmp(Driver, "offscreen") == 0 || strcmp(Driver, "dummy") == 0);
    if (Invisible && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        char Reason[128];
        SDL_snprintf(Reason, sizeof Reason, "SDL found only its invisible \"%s\" video driver", Driver);
        NoteReason("no display", Reason);
        return false;
    }
    return true;
}

}  // namespace

bool HostOpenDisplay()
{
    // A Windows program neither keeps the screensaver off nor dies
    // differently on Ctrl+C; closing the window only asks, as WM_CLOSE.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (!SdlRetried(StartVideo)) return false;
    // Keys arrive as key messages only; no text input or IME.
    SDL_StopTextInput();
    return true;
}

void HostCloseDisplay() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

bool HostCreateSurface(const EmulatedSurface& Wanted)
{
    Surface S = {};
    // CW_USEDEFAULT leaves the place to the desktop.
    S.X = Wanted.X == UseDefaultPosition ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : Wanted.X;
    S.Y = Wanted.Y == UseDefaultPosition ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : Wanted.Y;
    S.Width = Wanted.Width;
    S.Height = Wanted.Height;
    S.SdlFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (Wanted.Resizable) S.SdlFlags |= SDL_WINDOW_RESIZABLE;
    if (Wanted.Borderless) S.SdlFlags |= SDL_WINDOW_BORDERLESS;
    S.CreatedWith = Wanted.Format;
    if (Wanted.ForeignParent != nullptr) {
        // The handle is an X window id (a screensaver's parent), and SDL
        // draws into that window itself.
        SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
        unsigned long XId = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(Wanted.ForeignParent));
        S.Sdl = SDL_CreateWindowFrom(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(Wanted.ForeignParent)));
        S.Foreign = true;
        if (S.Sdl != nullptr) TheSdlSide.WatchedParent = XId;
    } else {
        S.Sdl = MakeSdlWindow(S, Wanted.Title, S.CreatedWith);
    }
    if (S.Sdl == nullptr) {
        NoteFailure(S.Foreign ? "no OpenGL window in the parent window" : "no OpenGL window");
        return false;
    }
    KeepSurface(S);
    return true;
}

void HostDestroySurface()
{
    if (SDL_GL_GetCurrentWindow() == TheSurface.Sdl) SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_DestroyWindow(TheSurface.Sdl);
    KeepSurface(Surface{});
}

// When the format differs from the one the window was made with, the
// window is made again, since the X11 visual cannot change; a parent's
// window keeps the visual it was made with.
bool HostSetPixelFormat(const EmulatedPixelFormat& Format)
{
    if (SamePixelFormat(Format, TheSurface.CreatedWith) || TheSurface.Foreign) return true;
    SDL_Window* Remade = MakeSdlWindow(TheSurface, SDL_GetWindowTitle(TheSurface.Sdl), Format);
    if (Remade == nullptr) {
        NoteFailure("no OpenGL window of that pixel format");
        return false;
    }
    if (TheSurface.Shown) SDL_ShowWindow(Remade);
    SDL_DestroyWindow(TheSurface.Sdl);
    Surface Again = TheSurface;
    Again.Sdl = Remade;
    Again.CreatedWith = Format;
    KeepSurface(Again);
    return true;
}

bool HostCreateContext(const EmulatedPixelFormat& Format)
{
    (void)Format;  // the window's, which SetPixelFormat made it with
    // SDL makes a new context current; WGL does not, so the previous one
    // (usually none) is restored.
    SDL_Window* PreviousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext Previous = SDL_GL_GetCurrentContext();
    ApplyFormat(TheSurface.CreatedWith);
    TheContext = SDL_GL_CreateContext(TheSurface.Sdl);
    if (TheContext == nullptr) NoteFailure("no OpenGL context");
    SDL_GL_MakeCurrent(Previous != nullptr ? PreviousWindow : nullptr, Previous);
    return TheContext != nullptr;
}

bool HostMakeContextCurrent(bool Current)
{
    if (!Current) return SDL_GL_MakeCurrent(nullptr, nullptr) == 0;
    if (SDL_GL_MakeCurrent(TheSurface.Sdl, TheContext) == 0) return true;
    NoteFailure("the OpenGL context cannot be made current");
    return false;
}

void HostDeleteContext()
{
    if (SDL_GL_GetCurrentContext() == TheContext) SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(TheContext);
    TheContext = nullptr;
}

void HostPresent() { SDL_GL_SwapWindow(TheSurface.Sdl); }

void HostShowSurface(bool Shown)
{
    // A parent's window is the parent's to map.
    if (!Shown) {
        SDL_HideWindow(TheSurface.Sdl);
    } else if (!TheSurface.Foreign) {
        SDL_ShowWindow(TheSurface.Sdl);
    }
    TheSurface.Shown = Shown;
}

void HostClientSize(int& Width, int& Height)
{
    Width = 0;
    Height = 0;
    SDL_GetWindowSize(TheSurface.Sdl, &Width, &Height);
}

void HostRaiseSurface() { SDL_RaiseWindow(TheSurface.Sdl); }

void HostFocusSurface() { SDL_SetWindowInputFocus(TheSurface.Sdl); }

void HostSetTitle(const char* Title) { SDL_SetWindowTitle(TheSurface.Sdl, Title); }

void HostShowCursor(bool Shown)
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(Shown ? SDL_ENABLE : SDL_DISABLE);
}
