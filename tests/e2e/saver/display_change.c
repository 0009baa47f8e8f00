/* display-change.exe: changes the display's mode as a game or the display
 * settings would, then waits until the screensaver's run window covers the
 * new virtual screen (it hears of it by WM_DISPLAYCHANGE), and says where
 * the window is. The mode is asked for again each second until Windows
 * reports it, so a change lost on a loaded machine is not taken for the
 * saver's fault.
 *
 *   display-change.exe WIDTH HEIGHT */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        printf("usage: display-change.exe WIDTH HEIGHT\n");
        return 2;
    }
    const int Width = atoi(argv[1]), Height = atoi(argv[2]);
    for (int Try = 0; Try < 600; Try++) {
        if (Try % 20 == 0 && (GetSystemMetrics(SM_CXSCREEN) != Width || GetSystemMetrics(SM_CYSCREEN) != Height)) {
            DEVMODEA Mode;
            memset(&Mode, 0, sizeof Mode);
            Mode.dmSize = sizeof Mode;
            Mode.dmPelsWidth = (DWORD)Width;
            Mode.dmPelsHeight = (DWORD)Height;
            Mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
            LONG Result = ChangeDisplaySettingsA(&Mode, CDS_FULLSCREEN);
            printf("ChangeDisplaySettingsA(%dx%d): %ld\n", Width, Height, Result);
            fflush(stdout);
        }
        HWND Saver = FindWindowA("GlimmeraxSaver", NULL);
        RECT Box;
        if (Saver != NULL && GetWindowRect(Saver, &Box)) {
            const int X = GetSystemMetrics(SM_XVIRTUALSCREEN), Y = GetSystemMetrics(SM_YVIRTUALSCREEN);
            const int W = GetSystemMetrics(SM_CXVIRTUALSCREEN), H = GetSystemMetrics(SM_CYVIRTUALSCREEN);
            if (W == Width && H == Height && Box.left == X && Box.top == Y && Box.right - Box.left == W &&
                Box.bottom - Box.top == H) {
                printf("saver window %ldx%ld+%ld+%ld on a %dx%d screen\n", Box.right - Box.left, Box.bottom - Box.top,
                       Box.left, Box.top, W, H);
                printf("display change followed\n");
                return 0;
            }
            if (Try % 20 == 19) {
                printf("saver window %ldx%ld+%ld+%ld, screen %dx%d+%d+%d\n", Box.right - Box.left,
                       Box.bottom - Box.top, Box.left, Box.top, W, H, X, Y);
                fflush(stdout);
            }
        }
        Sleep(50);
    }
    printf("FAIL: the saver's window did not follow the display\n");
    return 1;
}
