// The screensaver's entry and frame loop: pictures, settings box, one run
// at a time, the preview following its host, the frames.

#include "saver/saver_main.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/shared_state.h"
#include "platform/gl.h"
#include "render/frame.h"
#include "saver/rate_overlay.h"
#include "saver/saver_window.h"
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

}  // namespace

int SaverMain(const SaverArgs& Args)
{
    switch (Args.Mode) {
    case SaverIgnored:
        return 0;
    case SaverUsage:
        fprintf(stderr, "usage: glimmerax-saver [--root | --window-id ID | --window] [--fps]\n");
        return 2;
    case SaverSettings: {
        // An owner that is gone (a stale /c:HWND) would keep the box from showing.
        HWND Owner = Args.Window != nullptr && IsWindow(Args.Window) ? Args.Window : nullptr;
        if (!FindPictures()) {
            MessageBoxA(Owner,
                        "The pictures chrome.bmp and background.bmp are missing: they belong in the "
                        "folder of the screensaver.",
                        SaverCaption, MB_OK | MB_ICONERROR);
        } else {
            MessageBoxA(Owner, "Glimmerax has no settings.", SaverCaption, MB_OK);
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
        if (!IsWindow(Parent)) return 0;
    }
    // No pictures: nothing to show, and nobody to tell in a run or a preview.
    if (!FindPictures()) return 0;
    if (!CreateSaverWindow(Args.Mode, Parent)) return 0;

    RECT HostSize = {0, 0, 0, 0};
    if (Parent != nullptr) GetClientRect(Parent, &HostSize);
    int Frame = 0;
    bool Done = false;
    MSG Message;
    const uint32_t StartTime = GetTickCount();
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
        SaverFrameCount = static_cast<int32_t>(static_cast<uint32_t>(SaverFrameCount) + 1u);
        AdvanceElapsedTime(static_cast<uint32_t>(GetTickCount()) - StartTime);
        DrawFrame();
        if (Args.ShowRate) {
            RECT Client = {0, 0, 0, 0};
            GetClientRect(SaverWindow, &Client);
            DrawRateOverlay(SaverRate, Client.right - Client.left, Client.bottom - Client.top);
        }
        WriteSnapshot(++Frame);
        SwapBuffers(SaverDeviceContext);
    }
    DestroySaverWindow();
    return 0;
}
