// glimmerax-saver's entry: an XScreenSaver display mode on the same saver
// as glimmerax.scr. The flags map onto the saver's modes; SIGTERM, which
// the daemon sends to end a mode, ends the loop like WM_QUIT.

#include <csignal>
#include <cstdint>
#include <cstdlib>

#include "platform/win32.h"
#include "saver/saver_args.h"
#include "saver/saver_main.h"

namespace {

void SetFloatingPointUnit()
{
#if defined(__i386__) || defined(__x86_64__)
    const uint16_t ControlWord = 0x133F;
    __asm__ __volatile__("fldcw %0" : : "m"(ControlWord));
    const uint32_t SseControl = 0x1F80;
    __asm__ __volatile__("ldmxcsr %0" : : "m"(SseControl));
#endif
}

// Only the quit request is made here; the loop takes it at its next pass
// and releases the context and the window as after any other end.
void Terminate(int)
{
    PostQuitMessage(0);
}

}  // namespace

int main(int argc, char** argv)
{
    SetFloatingPointUnit();
    struct sigaction Action = {};
    Action.sa_handler = Terminate;
    sigemptyset(&Action.sa_mask);
    sigaction(SIGTERM, &Action, nullptr);
    sigaction(SIGINT, &Action, nullptr);
    return SaverMain(ParseXScreenSaverArgs(argc, argv, getenv("XSCREENSAVER_WINDOW")));
}
