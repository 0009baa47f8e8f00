// The screensaver's entry and frame loop: pictures, settings dialog, one
// run at a time, the hosts it draws into, the frames and their pacing.

#include "saver/saver_main.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/shared_state.h"
#include "iso/polygonizer.h"
#include "platform/gl.h"
#include "render/frame.h"
#include "saver/rate_overlay.h"
#include "saver/saver_window.h"
#include "saver/settings_dialog.h"
#include "saver/time_line.h"
#ifdef GLIMMERAX_SAVER_BUILTIN_PICTURES
#include "saver/builtin_pictures.h"
#endif

namespace {

const char SaverCaption[] = "Glimmerax";

bool FileExists(const char* Name)
{
    HANDLE File = CreateFileA(Name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (File == INVALID_HANDLE_VALUE) return false;
    CloseHandle(File);
    return true;
}

bool PicturesHere() { return FileExists("chrome.bmp") && FileExists("background.bmp"); }

// The renderer reads its pictures from the current folder, and a
// screensaver is started from the system's: so the current folder becomes
// the program's own. An installed Linux mode finds them through
// GLIMMERAX_SAVER_PICTURES, relative to its own folder; glimmerax.scr alone
// in its folder falls back on the copies built into it.
bool FindPictures()
{
    char Path[1024];
    DWORD Length = GetModuleFileNameA(nullptr, Path, sizeof Path);
    if (Length == 0 || Length >= sizeof Path) return false;
    char* Slash = nullptr;
    for (char* C = Path; *C != '\0'; C++) {
        if (*C == '\\' || *C == '/') Slash = C;
    }
    if (Slash == nullptr) return false;
    Slash[1] = '\0';
    if (SetCurrentDirectoryA(Path) && PicturesHere()) return true;
#ifdef GLIMMERAX_SAVER_PICTURES
    char Other[1200];
    snprintf(Other, sizeof Other, "%s%s", Path, GLIMMERAX_SAVER_PICTURES);
    if (SetCurrentDirectoryA(Other) && PicturesHere()) return true;
#endif
#ifdef GLIMMERAX_SAVER_BUILTIN_PICTURES
    if (UnpackBuiltInPictures()) return true;
#endif
    return false;
}

// Test hook: GLIMMERAX_SAVER_SNAPSHOT names a PPM file that gets the back
// buffer of the tenth frame. Under Wine a GL child of another process's
// window shows nothing on screen, so this is how its frames can be seen.
void WriteSnapshot(int Frame)
{
    static const char* Target = getenv("GLIMMERAX_SAVER_SNAPSHOT");
    if (Target == nullptr || Frame != 10) return;
    RECT Client = {0, 0, 0, 0};
    GetClientRect(SaverWindow, &Client);
    int Width = Client.right - Client.left, Height = Client.bottom - Client.top;
    if (Width <= 0 || Height <= 0 || Width > 8192 || Height > 8192) return;
    unsigned char* Pixels = static_cast<unsigned char*>(malloc(static_cast<size_t>(Width) * Height * 3));
    if (Pixels == nullptr) return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, Pixels);
    char Partial[1100];
    snprintf(Partial, sizeof Partial, "%s.part", Target);
    FILE* Out = fopen(Partial, "wb");
    if (Out != nullptr) {
        fprintf(Out, "P6\n%d %d\n255\n", Width, Height);
        for (int Row = Height - 1; Row >= 0; Row--) fwrite(Pixels + static_cast<size_t>(Row) * Width * 3, 3, Width, Out);
        fclose(Out);
        rename(Partial, Target);
    }
    free(Pixels);
}

// Test hook: GLIMMERAX_SAVER_FRAMES names a file that gets, for every frame
// presented, the tick count at which it began, one a line: the times the
// pacing chose, so a test can count the rate.
void NoteFrame(uint32_t Began)
{
    static const char* Target = getenv("GLIMMERAX_SAVER_FRAMES");
    static FILE* Out = Target != nullptr ? fopen(Target, "w") : nullptr;
    if (Out == nullptr) return;
    fprintf(Out, "%u\n", static_cast<unsigned>(Began));
    fflush(Out);
}

// A preview's host as the mode needs it: 0 when it may be drawn into, else
// the exit code (0 for a host that is not one, quietly; 2 for a window the
// user named that is not there).
int CheckHost(const SaverArgs& Args, HWND Host)
{
    if (!IsWindow(Host)) {
        if (!Args.MissingHostIsError) return -1;
        fprintf(stderr, "glimmerax-saver: there is no window 0x%lx\n",
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(Host)));
        return 2;
    }
    // The desktop's own window or a top-level one: drawing over it would
    // give a screen that no input ends.
    if (Args.HostMustBeChild && (Host == GetDesktopWindow() || (GetWindowLongA(Host, GWL_STYLE) & WS_CHILD) == 0)) {
        return -1;
    }
    return 0;
}

// Frame pacing: the tick by which the next frame may start, in
// microseconds since the loop began, never run ahead of. A loop that fell
// behind starts again from now rather than catching up in a burst.
struct FramePacer {
    uint32_t Period;
    uint64_t Next;
};

// The longest sleep between two looks at the queue: however long the frame
// period, input and a signal's WM_QUIT are taken within this.
constexpr DWORD LongestNap = 20;

// The milliseconds still to wait for the next frame; 0 when it may start.
DWORD PacingWait(FramePacer& Pacer, uint32_t SinceStart)
{
    if (Pacer.Period == 0) return 0;
    const uint64_t Now = static_cast<uint64_t>(SinceStart) * 1000u;
    if (Now >= Pacer.Next) {
        Pacer.Next = Now > Pacer.Next + Pacer.Period ? Now + Pacer.Period : Pacer.Next + Pacer.Period;
        return 0;
    }
    return static_cast<DWORD>((Pacer.Next - Now + 999u) / 1000u);
}

}  // namespace

int SaverMain(const SaverArgs& Args)
{
    switch (Args.Mode) {
    case SaverIgnored:
        return 0;
    case SaverUsage:
        if (Args.Problem[0] != '\0') fprintf(stderr, "glimmerax-saver: %s\n", Args.Problem);
        fputs(SaverHelpText, stderr);
        return 2;
    case SaverHelp:
        fputs(SaverHelpText, stdout);
        return 0;
    case SaverSettings: {
        // An owner that is gone (a stale /c:HWND) would keep the box from showing.
        HWND Owner = Args.Window != nullptr && IsWindow(Args.Window) ? Args.Window : nullptr;
        if (!FindPictures()) {
            MessageBoxA(Owner,
                        "The pictures chrome.bmp and background.bmp are missing: they belong in the "
                        "folder of the screensaver.",
                        SaverCaption, MB_OK | MB_ICONERROR);
        } else if (ShowSaverSettings(Owner) == -1) {
            MessageBoxA(Owner, "The settings dialog could not be shown.", SaverCaption, MB_OK | MB_ICONERROR);
        }
        return 0;
    }
    default:
        break;
    }

    HWND Parent = nullptr;
    if (Args.Mode == SaverRun) {
        // One run at a time: Windows may ask again while one is on screen.
        CreateMutexA(nullptr, TRUE, "Glimmerax screensaver");
        if (GetLastError() == ERROR_ALREADY_EXISTS) return 0;
    } else if (Args.Mode == SaverPreview) {
        Parent = Args.OnDesktop ? GetDesktopWindow() : Args.Window;
        int HostProblem = CheckHost(Args, Parent);
        if (HostProblem != 0) return HostProblem > 0 ? HostProblem : 0;
    }
    // No pictures: nothing to show, and nobody to tell in a run or a preview.
    if (!FindPictures()) return 0;
    const SaverOptions& Options = Args.Options;
    if (!CreateSaverWindow(Args.Mode, Parent, Options.FramePeriod != 0 ? 1 : 0)) {
        // A preview's host gone during the start leaves nobody to show; any
        // other window that cannot be made (no display, no OpenGL) fails
        // as the program's does.
        return Args.Mode == SaverPreview && !IsWindow(Parent) ? 0 : 2;
    }
    ApplySaverOptions(Options);

    RECT HostSize = {0, 0, 0, 0};
    if (Parent != nullptr) GetClientRect(Parent, &HostSize);
    int Frame = 0;
    bool Done = false;
    MSG Message;
    const uint32_t StartTime = GetTickCount();
    FramePacer Pacer = {Options.FramePeriod, 0};
    SaverTimeLine TimeLine = StartTimeLine(Options);
    RateCounter Rate = StartRateCount(StartTime);
    while (!Done) {
        if (PeekMessageA(&Message, nullptr, 0, 0, PM_REMOVE)) {
            if (Message.message == WM_QUIT) {
                Done = true;
            } else {
                TranslateMessage(&Message);
                DispatchMessageA(&Message);
            }
            continue;
        }
        if (Parent != nullptr) {
            // The host may go, or change its size, without telling us.
            if (!IsWindow(Parent)) break;
            RECT Now = {0, 0, 0, 0};
            if (GetClientRect(Parent, &Now) && (Now.right != HostSize.right || Now.bottom != HostSize.bottom)) {
                HostSize = Now;
                MoveWindow(SaverWindow, 0, 0, Now.right - Now.left, Now.bottom - Now.top, TRUE);
            }
        }
        // Asleep until the frame is due, and awake for any message before.
        const uint32_t SinceStart = static_cast<uint32_t>(GetTickCount()) - StartTime;
        DWORD Wait = PacingWait(Pacer, SinceStart);
        if (Wait > 0) {
            Sleep(Wait < LongestNap ? Wait : LongestNap);
            continue;
        }
        SaverFrameCount = static_cast<int32_t>(static_cast<uint32_t>(SaverFrameCount) + 1u);
        AdvanceTimeLine(TimeLine, SinceStart);
        TriangleCount = 0;
        DrawFrame();
        if (Options.ShowRate) {
            RECT Client = {0, 0, 0, 0};
            GetClientRect(SaverWindow, &Client);
            DrawRateOverlay(Rate.Shown, Client.right - Client.left, Client.bottom - Client.top);
        }
        WriteSnapshot(++Frame);
        SwapBuffers(SaverDeviceContext);
        NoteFrame(StartTime + SinceStart);
        if (Options.ShowRate) CountFrame(Rate, StartTime + SinceStart, GetTickCount(), TriangleCount);
    }
    DestroySaverWindow();
    return 0;
}
