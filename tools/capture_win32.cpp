// What the capture tool stands on besides the emulated Windows' files and
// process areas: it has no window, so a box (a picture that cannot be
// read) is a line on stderr, and the end of the process is exit's.

#include <cstdio>
#include <cstdlib>

#include "platform/emulated/emulated_host.h"

extern "C" int WINAPI MessageBoxA(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT)
{
    fprintf(stderr, "%s: %s\n", lpCaption != nullptr ? lpCaption : "Error", lpText != nullptr ? lpText : "");
    fflush(stderr);
    return IDOK;
}

void HostExitProcess(UINT ExitCode) { exit(static_cast<int>(ExitCode)); }
