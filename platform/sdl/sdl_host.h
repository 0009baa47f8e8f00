#pragma once

// The SDL host: the emulated Windows over SDL2 (and Xlib, for windows that
// are not ours), for the Linux program and the XScreenSaver mode.
//
// Implemented features:
//  - One window with one OpenGL context (compatibility profile, the pixel
//    format's sizes), made hidden; a new format remakes the window, since
//    an X11 visual cannot change.
//  - A parent's X window drawn into (a screensaver's), its X errors dropped
//    once it is gone; its size, life and place among the top-level windows
//    asked of the X server.
//  - Keys as virtual keys (by the layout, or by the key's place for
//    non-Latin layouts); WM_SIZE restored, minimised and maximised;
//    WM_CLOSE, WM_ACTIVATE, WM_MOUSEMOVE and the three button-down messages.
//  - Message boxes as SDL boxes (a line on stderr without a display); the
//    swap interval; the virtual screen over every display; the desktop as
//    the X root; the program's path from /proc.
// Missing features:
//  - No text input or IME: keys arrive as key messages only.
//  - No button-up or wheel messages.
//  - A parent must be an X window: there is none under Wayland alone.
//  - The saver and settings areas are for builds with the screensaver: the
//    program links without them (glimmerax_sdl_program).
//
// Each area's file (host_<area>.cpp) defines its area's hooks and nothing
// else outside itself; what two areas share is the side's state below.

#include <SDL.h>
#include <csignal>

#include "platform/emulated/emulated_host.h"

struct _XDisplay;

struct SdlSide {
    // The live window's SDL window (set by the window area), or null.
    SDL_Window* Window;
    // The parent's X window we draw into or were told of, whose X errors
    // are dropped from then on; 0 for none.
    unsigned long WatchedParent;
    // The one X connection of the process, for questions about windows not
    // ours (the saver and settings areas): opened by the first question,
    // closed at exit. SDL's own connection may not be up yet.
    _XDisplay* XServer;
    // Why the last window step failed, in SDL's words with the step named
    // (one line), for the Linux program to print after its boxes; "" while
    // no step has failed.
    char FailureReason[512];
};
inline SdlSide TheSdlSide;

// An X server can drop a connection made just as another one closes (Xvfb
// does so often), and SDL connects anew for every message box. So a step
// that connects is tried a few times, briefly apart, before it counts as
// failed. Xlib writing to a connection the server has just dropped would
// raise SIGPIPE, which ends the process; while the steps run it is ignored,
// so a dropped connection is a failed step like any other.
template <typename Step>
bool SdlRetried(Step Connect)
{
    struct sigaction Ignore = {}, Former = {};
    Ignore.sa_handler = SIG_IGN;
    sigemptyset(&Ignore.sa_mask);
    sigaction(SIGPIPE, &Ignore, &Former);
    bool Connected = false;
    for (Uint32 Pause = 10; !Connected; Pause *= 2) {
        Connected = Connect();
        if (Connected || Pause > 80) break;
        SDL_Delay(Pause);
    }
    sigaction(SIGPIPE, &Former, nullptr);
    return Connected;
}

#ifdef _X11_XLIB_H_
#include <cstdlib>

// For the areas that speak Xlib (they include <X11/Xlib.h> first): the
// side's X connection, opened once, null without an X server. Opened as
// SDL's is, tried a few times: a parent's client that ends as we connect
// (XScreenSaver's window going at start-up) can have the server drop ours,
// and a parent gone must not look like no display.
inline void SdlCloseXServer()
{
    if (TheSdlSide.XServer != nullptr) XCloseDisplay(TheSdlSide.XServer);
    TheSdlSide.XServer = nullptr;
}

inline Display* SdlXServer()
{
    static bool Tried = false;
    if (!Tried) {
        Tried = true;
        SdlRetried([] { return (TheSdlSide.XServer = XOpenDisplay(nullptr)) != nullptr; });
        if (TheSdlSide.XServer != nullptr) atexit(SdlCloseXServer);
    }
    return TheSdlSide.XServer;
}
#endif
