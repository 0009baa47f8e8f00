// The process area of the browser's host: the end of the process stops the
// program and shows the page's ended state.

#include <cstdlib>

#include <emscripten.h>

#include "platform/web/web_host.h"

// Nothing of the program runs after this: the page says so, and the
// runtime stops where it stands.
void HostExitProcess(UINT ExitCode)
{
    WebShowEnded(static_cast<int>(ExitCode));
    emscripten_force_exit(static_cast<int>(ExitCode));
    abort();  // not reached
}
