#pragma once

// A scripted host for the emulated Windows: it implements the host contract
// of platform/emulated/emulated_host.h with a clock the test sets, events
// the test hands in at the next poll, answers the test chooses, and a log
// of the hooks called.
//
// Implemented features:
//  - The window, messages, messagebox, process and saver areas: every hook
//    logged; the display, the surface and the client size as scripted;
//    events run at the next poll; the clock the test sets; a fixed module
//    path and virtual screen.
// Missing features:
//  - No window that is not ours: a parent's size is never known, and there
//    is no desktop handle.
//  - No settings area: these tests link no platform/emulated/win32_settings.cpp.
//  - A box only logs; the end of the process is exit's.

#include <functional>
#include <string>
#include <vector>

#include "platform/emulated/emulated_host.h"

struct ScriptedHost {
    DWORD Now = 0;
    bool DisplayAvailable = true;
    bool SurfaceFails = false;
    int ClientWidth = 800, ClientHeight = 600;
    RECT Screen = {0, 0, 1920, 1080};
    // Run at the next HostPollEvents only, as events that came meanwhile.
    std::vector<std::function<void()>> PendingEvents;
    // What the hooks were asked, one line each ("ShowSurface 1").
    std::vector<std::string> Log;
    // The last surface asked for and the format handed to SetPixelFormat.
    EmulatedSurface LastSurface = {};
    EmulatedPixelFormat LastFormat = {};
};
extern ScriptedHost Host;

// Lines of the log that begin with Prefix.
std::vector<std::string> HostCalls(const std::string& Prefix);
