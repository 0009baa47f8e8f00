// glimmerax-saver's entry: an XScreenSaver display mode on the same saver
// as glimmerax.scr. The flags map onto the saver's modes; SIGTERM, which
// the daemon sends to end a mode, ends the loop like WM_QUIT; a window that
// cannot be made is told with SDL's reason, as the program tells it.

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "common/floating_point.h"
#include "platform/sdl/sdl_host.h"
#include "platform/win32.h"
#include "saver/saver_args.h"
#include "saver/saver_main.h"

namespace {

// Only the quit request is made here; the loop takes it at its next pass
// and releases the context and the window as after any other end.
void Terminate(int)
{
    PostQuitMessage(0);
}

}  // namespace

bool SaverFloatingPointUnitReady = (SetFloatingPointUnit(), true);

int main(int argc, char** argv)
{
    struct sigaction Action = {};
    Action.sa_handler = Terminate;
    sigemptyset(&Action.sa_mask);
    sigaction(SIGTERM, &Action, nullptr);
    sigaction(SIGINT, &Action, nullptr);
    const int Code = SaverMain(ParseXScreenSaverArgs(argc, argv, getenv("XSCREENSAVER_WINDOW")));
    const char* Reason = TheSdlSide.FailureReason;
    if (Code != 0 && Reason[0] != '\0') fprintf(stderr, "glimmerax-saver: %s\n", Reason);
    return Code;
}
