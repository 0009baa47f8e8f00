// The process half of the browser's host: the end of the process stops the
// program and shows the page's ended state.

#include <cstdlib>

#include <emscripten.h>

#include "platform/web/web_host.h"

namespace {

// What the page said already (a browser without WebGL) stays in front.
EM_JS(void, WebEnded, (int Code), {
    Module['exitCode'] = Code;
    var Failed = document.body.dataset.state === 'failed';
    document.body.dataset.state = 'ended';
    var Status = document.getElementById('status');
    var Ended = Code === 0 ? 'The demo has ended.' : 'The demo has ended (exit code ' + Code + ').';
    if (Status) Status.textContent = Failed ? Status.textContent + ' ' + Ended : Ended;
    if (typeof Module['onEnded'] === 'function') Module['onEnded'](Code);
});

}  // namespace

void WebShowEnded(int ExitCode) { WebEnded(ExitCode); }

// Nothing of the program runs after this: the page says so, and the
// runtime stops where it stands.
void HostExitProcess(UINT ExitCode)
{
    WebShowEnded(static_cast<int>(ExitCode));
    emscripten_force_exit(static_cast<int>(ExitCode));
    abort();  // not reached
}
