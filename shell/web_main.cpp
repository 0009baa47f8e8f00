// Process entry in the browser: hands over to WinMain as Windows would, and
// shows the page's ended state when it returns. The page starts it once
// its pictures are loaded.

#include <emscripten.h>

#include "common/shared_state.h"
#include "platform/web/web_host.h"
#include "render/render_state.h"
#include "shell/win_main.h"

// The look switches as the program has them now, for the page's buttons to
// show: 1 chrome (E), 2 shading (S), 4 wireframe (W).
extern "C" EMSCRIPTEN_KEEPALIVE int WebLook()
{
    return (EnvironmentMapping ? 1 : 0) | (SmoothShading ? 2 : 0) | (Wireframe ? 4 : 0);
}

int main()
{
    static char CommandLine[1] = "";
    // Full screen gives the page any aspect: the backdrop reaches every edge.
    // A 4:3 picture is the program's own view.
    WideView = true;
    int Code = WinMain(GetModuleHandleA(nullptr), nullptr, CommandLine, SW_SHOW);
    // Windows ends the process with WinMain's result.
    WebShowEnded(Code);
    return Code;
}
