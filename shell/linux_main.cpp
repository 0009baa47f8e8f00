// Process entry on Linux: hands over to WinMain as Windows would, with the
// command line after the program's name, and tells SDL's reason for a
// failed window in a last box and on stderr.

#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_host.h"
#include "platform/win32.h"
#include "shell/win_main.h"

int main(int argc, char** argv)
{
    static char CommandLine[4096];
    size_t Length = 0;
    for (int Index = 1; Index < argc; Index++) {
        size_t Part = strlen(argv[Index]);
        if (Length + Part + 2 > sizeof(CommandLine)) break;
        if (Length > 0) CommandLine[Length++] = ' ';
        memcpy(CommandLine + Length, argv[Index], Part);
        Length += Part;
    }
    CommandLine[Length] = '\0';
    const int Code = WinMain(GetModuleHandleA(nullptr), nullptr, CommandLine, SW_SHOW);
    // The boxes name the step that failed; SDL's reason is what to fix: a
    // box after them for a start from the menu, where nobody reads stderr
    // (none when there is no display to show it on), and a line for a
    // terminal.
    const char* Reason = TheSdlSide.FailureReason;
    if (Code != 0 && Reason[0] != '\0') {
        if (strncmp(Reason, "no display", 10) != 0) MessageBoxA(nullptr, Reason, "Error", MB_OK | MB_ICONERROR);
        fprintf(stderr, "glimmerax: %s\n", Reason);
        fflush(stderr);
    }
    return Code;
}
