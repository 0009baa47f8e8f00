#pragma once

// What the areas of the SDL host share. The program makes one window with
// one OpenGL context, so the host keeps one SDL window and one context.

#include <SDL.h>

#include "platform/emulated/emulated_host.h"

// The SDL window behind an HWND, or null when the handle is not the live
// window.
SDL_Window* SdlWindowOf(HWND Window);

// From the saver area: X errors about a host's window that goes away while
// we draw into it no longer end the process.
void SdlWatchHostWindow(unsigned long XId);

// The Windows virtual-key code for a key, 0 for keys the program cannot see.
WPARAM SdlVirtualKey(const SDL_Keysym& Key);

// Why the last window step failed, in SDL's words with the step named
// (one line), for the Linux program to print after its boxes; "" while no
// step has failed. SdlNoteFailure takes SDL's current error.
void SdlNoteFailure(const char* Step);
const char* SdlFailureReason();

// An X server can drop a connection made just as another one closes (Xvfb
// does so often), and SDL connects anew for every message box. So a step
// that connects is tried a few times, briefly apart, before it counts as
// failed.
template <typename Step>
bool SdlRetried(Step Connect)
{
    for (Uint32 Pause = 10; Pause <= 80; Pause *= 2) {
        if (Connect()) return true;
        SDL_Delay(Pause);
    }
    return Connect();
}
