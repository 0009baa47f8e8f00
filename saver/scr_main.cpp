// glimmerax.scr's entry: the floating-point set-up, then the command line
// that Windows hands a screensaver.

#include <cstdint>

#include "platform/win32.h"
#include "saver/saver_args.h"
#include "saver/saver_main.h"

namespace {

// The same unit set-up as the program's: every exception masked, 64-bit
// significands, round to nearest; SSE likewise.
void SetFloatingPointUnit()
{
#if defined(__i386__) || defined(__x86_64__)
    const uint16_t ControlWord = 0x133F;
    __asm__ __volatile__("fldcw %0" : : "m"(ControlWord));
    const uint32_t SseControl = 0x1F80;
    __asm__ __volatile__("ldmxcsr %0" : : "m"(SseControl));
#endif
}

}  // namespace

bool SaverFloatingPointUnitReady = (SetFloatingPointUnit(), true);

extern "C" int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int)
{
    return SaverMain(ParseSaverCommandLine(lpCmdLine));
}
