// Message boxes of the Win32 slice on Linux, for now as lines on stderr.

#include <cstdio>

#include "platform/win32.h"

extern "C" {

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    (void)hWnd;
    (void)uType;
    fprintf(stderr, "%s: %s\n", lpCaption != nullptr ? lpCaption : "", lpText != nullptr ? lpText : "");
    fflush(stderr);
    return IDOK;
}

}  // extern "C"
