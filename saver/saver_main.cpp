// The screensaver's one entry for every mode: the settings box, one run at
// a time, a preview's parent checked, then the frame loop.

#include "saver/saver_main.h"

#include <cstdio>

#include "saver/saver_loop.h"
#include "saver/saver_parent.h"
#include "saver/saver_pictures.h"
#include "saver/saver_window.h"
#include "saver/settings_dialog.h"

namespace {

const char SaverCaption[] = "Glimmerax";

int ShowSettings(HWND Window)
{
    // An owner that is gone (a stale /c:HWND) would keep the box from showing.
    HWND Owner = Window != nullptr && IsWindow(Window) ? Window : nullptr;
    SaverPictures BuiltIn;
    bool Found = LoadSaverPictures(DefaultSaverOptions(), BuiltIn);
    FreeSaverPictures(BuiltIn);
    if (!Found) {
        MessageBoxA(Owner,
                    "The pictures chrome.bmp and background.bmp are missing: they belong in the "
                    "folder of the screensaver.",
                    SaverCaption, MB_OK | MB_ICONERROR);
    } else if (ShowSaverSettings(Owner) == -1) {
        MessageBoxA(Owner, "The settings dialog could not be shown.", SaverCaption, MB_OK | MB_ICONERROR);
    }
    return 0;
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
    case SaverSettings:
        return ShowSettings(Args.Window);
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
        int ParentProblem = CheckSaverParent(Args, Parent);
        if (ParentProblem != 0) return ParentProblem > 0 ? ParentProblem : 0;
    }
    // No pictures: nothing to show, and nobody to tell in a run or a preview.
    const SaverOptions& Options = Args.Options;
    SaverPictures Pictures;
    if (!LoadSaverPictures(Options, Pictures)) return 0;
    bool Created = CreateSaverWindow(Args.Mode, Parent, Options.FramePeriod != 0 ? 1 : 0, Pictures);
    // GL holds its own copies now.
    FreeSaverPictures(Pictures);
    if (!Created) {
        // A preview's parent gone during the start leaves nobody to show;
        // any other window that cannot be made (no display, no OpenGL)
        // fails as the program's does.
        return Args.Mode == SaverPreview && !IsWindow(Parent) ? 0 : 2;
    }
    ApplySaverOptions(Options);
    RunSaverFrames(Parent, Options);
    return 0;
}
