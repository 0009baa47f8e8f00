// The screensaver's frame loop: paced frames in its window, the rate over them.

#include "saver/saver_loop.h"

#include <cstdint>

#include "common/shared_state.h"
#include "render/frame.h"
#include "render/message_pump.h"
#include "saver/frame_pacer.h"
#include "saver/rate_overlay.h"
#include "saver/saver_parent.h"
#include "saver/saver_test_hooks.h"
#include "saver/saver_window.h"

void RunSaverFrames(HWND Parent, const SaverOptions& Options)
{
    RECT ParentSize = {0, 0, 0, 0};
    if (Parent != nullptr) GetClientRect(Parent, &ParentSize);
    int Frame = 0;
    bool Done = false;
    const uint32_t StartTime = GetTickCount();
    FramePacer Pacer = {Options.FramePeriod, 0};
    while (!Done) {
        if (PumpMessage(Done)) continue;
        if (Parent != nullptr && !FollowSaverParent(Parent, ParentSize)) break;
        // Asleep until the frame is due, and awake for any message before.
        const uint32_t SinceStart = static_cast<uint32_t>(GetTickCount()) - StartTime;
        DWORD Wait = PacingWait(Pacer, SinceStart);
        if (Wait > 0) {
            Sleep(Wait);
            continue;
        }
        SaverFrameCount = static_cast<int32_t>(static_cast<uint32_t>(SaverFrameCount) + 1u);
        AdvanceElapsedTime(SinceStart);
        DrawFrame();
        if (Options.ShowRate) {
            RECT Client = {0, 0, 0, 0};
            GetClientRect(SaverWindow, &Client);
            DrawRateOverlay(SaverRate, Client.right - Client.left, Client.bottom - Client.top);
        }
        RunSaverTestHooks(++Frame, StartTime + SinceStart);
        SwapBuffers(SaverDeviceContext);
    }
    DestroySaverWindow();
}
