/* hold_file.c -- another program's hold on a file: opens PATH shared for
 * reading only, as an editor or viewer would, says "held" and keeps it
 * until the file RELEASE exists.
 *   hold-file PATH RELEASE */
#include <stdio.h>
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: hold-file PATH RELEASE\n");
        return 2;
    }
    HANDLE File = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (File == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "hold-file: cannot open %s (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    printf("held\n");
    fflush(stdout);
    while (GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES) Sleep(100);
    CloseHandle(File);
    return 0;
}
