// The screensaver's frame loop: paced frames in its window, the rate over them.

#include "saver/saver_loop.h"

#include <cstdint>

#include "common/shared_state.h"
#include "iso/polygonizer.h"
#include "render/frame.h"
#include "render/message_pump.h"
#include "saver/frame_pacer.h"
#include "saver/rate_overlay.h"
#include "saver/saver_parent.h"
#include "saver/saver_test_hooks.h"
#include "saver/saver_window.h"
#include "saver/time_line.h"

void RunSaverFrames(HWND Parent, const SaverOptions& Options)
{
    RECT ParentSize = {0, 0, 0, 0};
    if (Parent != nullptr) GetClientRect(Parent, &ParentSize);
    int Frame = 0;
    bool Done = false;
    const uint32_t StartTime = GetTickCount();
    FramePacer Pacer = {Options.FramePeriod, 0};
    SaverTimeLine TimeLine = StartTimeLine(Options);
    RateCounter Rate = StartRateCount(StartTime);
    while (!Done) {
        if (PumpMessage(Done)) continue;
        if (Parent != nullptr && !FollowSaverParent(Parent, ParentSize)) break;
        // Asleep until the frame is due, in naps, so that a message that
        // comes before (input, a signal's WM_QUIT) is taken within one.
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
        RunSaverTestHooks(++Frame, StartTime + SinceStart);
        SwapBuffers(SaverDeviceContext);
        if (Options.ShowRate) CountFrame(Rate, StartTime + SinceStart, GetTickCount(), TriangleCount);
    }
    DestroySaverWindow();
}
