// Process entry: the floating-point set-up before WinMain, then the frame
// loop, one message or one frame per pass.

#include "shell/win_main.h"

#include <cstdint>

#include "common/floating_point.h"
#include "common/shared_state.h"
#include "render/frame.h"
#include "render/message_pump.h"
#include "render/render_state.h"
#include "shell/render_window.h"

// Set once, before WinMain, never changed.
bool FloatingPointUnitReady = (SetFloatingPointUnit(), true);

extern "C" int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    bool Done = false;

    // A failed set-up has been reported and cleaned up already; the exit
    // code says so too.
    if (!CreateRenderWindow(800, 600, false, 32)) return WindowSetUpFailed;

    // The clock starts once the window, the context and the textures are ready.
    const uint32_t StartTime = GetTickCount();
    while (!Done) {
        if (PumpMessage(Done)) continue;
        FrameCount = static_cast<int32_t>(static_cast<uint32_t>(FrameCount) + 1u);
        AdvanceElapsedTime(static_cast<uint32_t>(GetTickCount()) - StartTime);
        DrawFrame();
        SwapBuffers(DeviceContext);
        // Escape ends the loop after the frame it was seen in.
        if (Keys[VK_ESCAPE])
            Done = true;
        else
            HandleKeys();
    }

    DestroyRenderWindow(false);
    return 0;
}
