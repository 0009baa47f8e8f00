// Process entry on Linux: hands over to WinMain as Windows would, with the
// command line after the program's name, and tells SDL's reason for a
// failed window on stderr.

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
    // The boxes name the step that failed; a user in a terminal also
    // learns SDL's reason, which is what to fix.
    if (Code != 0 && SdlFailureReason()[0] != '\0') {
        fprintf(stderr, "glimmerax: %s\n", SdlFailureReason());
        fflush(stderr);
    }
    return Code;
}
