// glimmerax.scr's entry: the floating-point set-up, then the command line
// that Windows hands a screensaver, with the options kept for this user.

#include "common/floating_point.h"
#include "platform/win32.h"
#include "saver/saver_args.h"
#include "saver/saver_main.h"
#include "saver/saver_options.h"

bool SaverFloatingPointUnitReady = (SetFloatingPointUnit(), true);

extern "C" int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int)
{
    SaverArgs Args = ParseSaverCommandLine(lpCmdLine);
    Args.Options = ReadSaverOptions();
    return SaverMain(Args);
}
