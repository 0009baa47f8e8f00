#pragma once

// The browser's host: the emulated Windows over emscripten's html5.h, for
// the page. The page holds one canvas, so the host keeps one surface with
// one WebGL 1 context on it.
//
// Implemented features:
//  - The canvas as the one window: its drawing size the size asked for,
//    shown and hidden, focused; the title in the tab and the caption line;
//    the cursor over the canvas.
//  - A WebGL 1 context (RGBA, a depth buffer when asked for), with the GL
//    1.1 and GLU layer (gl_layer, gl_webgl) on it.
//  - Keys on the canvas as virtual keys, the main row's minus and plus as
//    the keypad's; the browser's own keys (Ctrl and Meta combinations,
//    function keys but F10) and Tab still reach the browser. A key-up is
//    held back until a frame has been out since its key went down.
//  - The drawing size the page gives the canvas (its CSS size in device
//    pixels), told as WM_SIZE after each frame and when shown.
//  - A frame yields to the browser in SwapBuffers (paced by the display's
//    refresh, or not with Module.unpaced), and held while the page holds
//    the drawing (Module.drawingHeld: paused, WebGL away), the clock
//    leaving that time out; the test clock of Module.pinnedTime; frames
//    counted in Module.framesPresented.
//  - The start gives way to the page where the window is shown, before
//    each picture goes to the GPU, and until the next display frame
//    between handing the shaders over and asking how they built.
//  - Message boxes in the page's own dialog, kept in Module.boxes; the end
//    of the run on the page (Module.exitCode, the ended state).
// Missing features:
//  - No mouse messages, no WM_ACTIVATE, no WM_CLOSE: the page cannot be
//    closed from inside.
//  - WM_SIZE only as restored, with the canvas's drawing size: never
//    minimised or maximised.
//  - No saver or settings area: a page has no idle screen to fill, so the
//    browser builds no screensaver.
//  - A window cannot be placed, raised or framed.
//
// Each area's file (host_<area>.cpp) defines its area's hooks and nothing
// else outside itself; what two areas share is the side's state below.

#include <cstdint>

#include <emscripten.h>

#include "platform/emulated/emulated_host.h"

// The canvas the window draws into, as html5.h names targets.
constexpr const char* WebCanvasTarget = "#canvas";

struct WebSide {
    // Set by the window area once the first frame is out: the test clock
    // of the messages area moves on from then.
    bool AnyFramePresented;
    // Frames out so far, counted by the window area: the messages area holds
    // a key-up back until a frame has been out since its key went down.
    uint32_t FramesPresented;
};
inline WebSide TheWebSide;

// Gives the page one turn of its event loop (the window area's): where the
// start splits its work, in the window area and the GL backend.
extern "C" void WebYieldTask();

// The page's state line and the end of the run, for the visitor: when the
// process ends and when the program's entry returns. What the page said
// already (a browser without WebGL) stays in front.
inline void WebShowEnded(int ExitCode)
{
    // clang-format off
    EM_ASM({
        var Code = $0;
        Module['exitCode'] = Code;
        var Failed = document.body.dataset.state === 'failed';
        document.body.dataset.state = 'ended';
        var Status = document.getElementById('status');
        var Ended = Code === 0 ? 'The demo has ended.' : 'The demo has ended (exit code ' + Code + ').';
        if (Status) Status.textContent = Failed ? Status.textContent + ' ' + Ended : Ended;
        if (typeof Module['onEnded'] === 'function') Module['onEnded'](Code);
    }, ExitCode);
    // clang-format on
}
