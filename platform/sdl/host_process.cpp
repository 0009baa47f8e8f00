// The process area of the SDL host: the end of the process is exit's.

#include <cstdlib>

#include "platform/emulated/emulated_host.h"

void HostExitProcess(UINT ExitCode) { exit(static_cast<int>(ExitCode)); }
