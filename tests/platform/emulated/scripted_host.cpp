// The scripted host's side of the contract: each hook answers from Host
// and notes what it was asked.

#include "tests/platform/emulated/scripted_host.h"

#include <cstdlib>
#include <cstring>

// The one instance that the hooks and the tests share. Nothing here resets it, so log lines,
// answers and pending events carry over until a test clears them or assigns a fresh ScriptedHost.
ScriptedHost Host;

namespace {

void Note(const std::string& Line) { Host.Log.push_back(Line); }

}  // namespace

std::vector<std::string> HostCalls(const std::string& Prefix)
{
    std::vector<std::string> Found;
    for (const std::string& Line : Host.Log) {
        // A line shorter than Prefix does not match, and an empty Prefix returns the whole log.
        // "ShowSurface" finds both "ShowSurface 0" and "ShowSurface 1", in the order they were
        // noted.
        if (Line.compare(0, Prefix.size(), Prefix) == 0) Found.push_back(Line);
    }
    return Found;
}

bool HostOpenDisplay()
{
    Note("OpenDisplay");
    return Host.DisplayAvailable;
}

void HostCloseDisplay() { Note("CloseDisplay"); }

bool HostCreateSurface(const EmulatedSurface& Surface)
{
    Note("CreateSurface " + std::string(Surface.Title));
    // Kept before the answer is given, so a test can inspect the request even when SurfaceFails
    // makes the creation fail.
    Host.LastSurface = Surface;
    return !Host.SurfaceFails;
}

void HostDestroySurface() { Note("DestroySurface"); }

bool HostSetPixelFormat(const EmulatedPixelFormat& Format)
{
    Note("SetPixelFormat");
    Host.LastFormat = Format;
    return true;
}

bool HostCreateContext(const EmulatedPixelFormat& Format)
{
    (void)Format;
    Note("CreateContext");
    return true;
}

bool HostMakeContextCurrent(bool Current)
{
    Note(Current ? "MakeContextCurrent 1" : "MakeContextCurrent 0");
    return true;
}

void HostDeleteContext() { Note("DeleteContext"); }

void HostPresent() { Note("Present"); }

void HostShowSurface(bool Shown) { Note(Shown ? "ShowSurface 1" : "ShowSurface 0"); }

void HostClientSize(int& Width, int& Height)
{
    Width = Host.ClientWidth;
    Height = Host.ClientHeight;
}

void HostRaiseSurface() { Note("RaiseSurface"); }

void HostFocusSurface() { Note("FocusSurface"); }

void HostSetTitle(const char* Title) { Note("SetTitle " + std::string(Title)); }

void HostShowCursor(bool Shown) { Note(Shown ? "ShowCursor 1" : "ShowCursor 0"); }

void HostPollEvents()
{
    std::vector<std::function<void()>> Events;
    // The list is emptied before the first event runs. An event that adds to PendingEvents
    // therefore neither disturbs the loop below nor runs in this poll; its addition waits for the
    // next one.
    Events.swap(Host.PendingEvents);
    for (const std::function<void()>& Event : Events) Event();
}

// Time stands still until Now is changed, so code that loops until ticks have passed needs a
// pending event to move the clock. The call leaves no line in the log.
DWORD HostTickCount() { return Host.Now; }

void HostMessageBox(HWND Owner, const char* Text, const char* Caption, UINT Type)
{
    (void)Owner;
    (void)Type;
    Note("MessageBox " + std::string(Caption) + ": " + Text);
}

// Really ends the process and leaves nothing in the log, so a test can observe it only from a
// child process, as a death test does.
void HostExitProcess(UINT ExitCode) { exit(static_cast<int>(ExitCode)); }

bool HostVirtualScreen(RECT& Screen)
{
    Screen = Host.Screen;
    return true;
}

bool HostForeignWindowSize(HWND Window, int& Width, int& Height)
{
    (void)Window;
    (void)Width;
    (void)Height;
    // The answer is always a failure, and Width and Height keep whatever the caller had in them.
    return false;
}

void HostMoveSurface(int X, int Y, int Width, int Height)
{
    Note("MoveSurface " + std::to_string(X) + " " + std::to_string(Y) + " " + std::to_string(Width) + " " +
         std::to_string(Height));
}

HWND HostDesktopWindow() { return nullptr; }

bool HostModulePath(char* Path, size_t Size)
{
    const char Module[] = "/opt/glimmerax/glimmerax";
    // sizeof counts the terminating zero: the path has 24 characters, so a Size of 25 is enough
    // while 24 is refused with Path left untouched.
    if (Size < sizeof Module) return false;
    memcpy(Path, Module, sizeof Module);
    return true;
}
