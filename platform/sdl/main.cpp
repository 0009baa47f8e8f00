// Process entry on Linux: hands over to WinMain as Windows would, with the
// command line after the program's name.

#include <cstring>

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
    return WinMain(GetModuleHandleA(nullptr), nullptr, CommandLine, SW_SHOW);
}
