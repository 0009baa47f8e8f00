/* preview-parent.exe: the screensaver dialog's little monitor, for the tests
 * under Wine. Makes a window with a child (the monitor) of WIDTH x HEIGHT,
 * as the settings dialog has, starts the screensaver as a preview inside
 * the child (FORM is "/p %lu" or the like, with its handle put in), checks
 * that its window appears at the child's size and draws (a snapshot written
 * through GLIMMERAX_SAVER_SNAPSHOT), then destroys the window and checks
 * that the screensaver ends with it, with exit code 0.
 *
 * With WRONG_PARENT "top-level" or "desktop" the screensaver is handed the
 * top-level window itself, or the desktop's, and must end at once with 0,
 * drawing nothing.
 *
 *   preview-parent.exe SCR FORM WIDTH HEIGHT SNAPSHOT [WRONG_PARENT] */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* Plays the host side of a preview and judges the screensaver from outside, through its windows,
   its exit code and the picture file it writes. main builds the two windows, starts the process
   with a handle on its command line, then takes one of two paths: a wrong parent must bring an
   exit and no window, a proper one must pass window, picture and shutdown checks in that order.
   Waits before the shutdown go through Pump, which keeps this thread's windows answering
   meanwhile. Fail prints the reason and returns 1, so main can return its result as the exit code. */
static int Fail(const char* What)
{
    printf("FAIL: %s\n", What);
    fflush(stdout);
    return 1;
}

/* Runs at least one pass even for 0 milliseconds. The unsigned subtraction stays right when the
   tick count wraps: from 0xFFFFFFF0 to 0x10 is 32. */
static void Pump(DWORD Milliseconds)
{
    DWORD Start = GetTickCount();
    do {
        MSG Message;
        while (PeekMessageA(&Message, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&Message);
        Sleep(20);
    } while (GetTickCount() - Start < Milliseconds);
}

int main(int argc, char** argv)
{
    if (argc != 6 && argc != 7) return Fail("usage: preview-parent.exe SCR FORM WIDTH HEIGHT SNAPSHOT [WRONG_PARENT]");
    const char* WrongParent = argc == 7 ? argv[6] : NULL;
    int Width = atoi(argv[3]), Height = atoi(argv[4]);
    const char* Snapshot = argv[5];
    /* A picture left by an earlier run would otherwise pass for this run's first frame. */
    DeleteFileA(Snapshot);

    WNDCLASSA Class;
    memset(&Class, 0, sizeof Class);
    Class.lpfnWndProc = DefWindowProcA;
    Class.hInstance = GetModuleHandleA(NULL);
    Class.lpszClassName = "PreviewParent";
    Class.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    RegisterClassA(&Class);
    /* RegisterClassA has already taken in the first class, so the same structure serves again with
       just the name changed. */
    Class.lpszClassName = "PreviewMonitor";
    RegisterClassA(&Class);
    RECT Outer = {0, 0, Width, Height};
    /* Grows the client size to the outer size, which moves left and top below zero. With 4-pixel
       borders, a width of 152 becomes -4 to 156, so the window is created 160 wide. */
    AdjustWindowRect(&Outer, WS_OVERLAPPEDWINDOW, FALSE);
    HWND Parent = CreateWindowExA(0, "PreviewParent", "preview parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                40, 40, Outer.right - Outer.left, Outer.bottom - Outer.top, NULL, NULL,
                                Class.hInstance, NULL);
    if (Parent == NULL) return Fail("no parent window");
    HWND Monitor = CreateWindowExA(0, "PreviewMonitor", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, Width,
                                   Height, Parent, NULL, Class.hInstance, NULL);
    if (Monitor == NULL) return Fail("no monitor window");
    HWND Given = Monitor;
    if (WrongParent != NULL) Given = strcmp(WrongParent, "desktop") == 0 ? GetDesktopWindow() : Parent;
    RECT Client;
    GetClientRect(Monitor, &Client);
    printf("parent %p client %ldx%ld\n", (void*)Parent, Client.right, Client.bottom);

    char Form[64], Command[1200];
    /* FORM is itself the format string, so it must hold exactly one conversion for an unsigned
       long. Window handles have 32 significant bits, so the cast loses nothing on 64-bit Windows. */
    snprintf(Form, sizeof Form, argv[2], (unsigned long)(UINT_PTR)Given);
    snprintf(Command, sizeof Command, "\"%s\" %s", argv[1], Form);
    /* Must come before CreateProcessA, whose null environment argument makes the child inherit
       this process's variables as they are then. */
    SetEnvironmentVariableA("GLIMMERAX_SAVER_SNAPSHOT", Snapshot);
    STARTUPINFOA Startup;
    PROCESS_INFORMATION Process;
    memset(&Startup, 0, sizeof Startup);
    Startup.cb = sizeof Startup;
    if (!CreateProcessA(NULL, Command, NULL, NULL, FALSE, 0, NULL, NULL, &Startup, &Process))
        return Fail("could not start the screensaver");
    printf("started: %s\n", Command);

    if (WrongParent != NULL) {
        for (int Try = 0; Try < 600; Try++) {
            Pump(50);
            /* The first two look among direct children of our windows, the third among top-level
               windows, where a child of the desktop would turn up. */
            if (FindWindowExA(Parent, NULL, "GlimmeraxSaver", NULL) != NULL ||
                FindWindowExA(Monitor, NULL, "GlimmeraxSaver", NULL) != NULL ||
                FindWindowA("GlimmeraxSaver", NULL) != NULL) {
                return Fail("the screensaver made a window for a parent that is none");
            }
            DWORD Code = STILL_ACTIVE;
            if (GetExitCodeProcess(Process.hProcess, &Code) && Code != STILL_ACTIVE) {
                printf("screensaver exit code %lu\n", Code);
                if (Code != 0) return Fail("the screensaver did not end with 0");
                printf("preview passed\n");
                return 0;
            }
        }
        TerminateProcess(Process.hProcess, 9);
        return Fail("the screensaver did not end on a parent that is none");
    }

    HWND Child = NULL;
    for (int Try = 0; Try < 600 && Child == NULL; Try++) {
        Pump(50);
        Child = FindWindowExA(Monitor, NULL, NULL, NULL);
        DWORD Code;
        /* Gives up at once if the process has died, rather than using up all 600 tries. */
        if (GetExitCodeProcess(Process.hProcess, &Code) && Code != STILL_ACTIVE) return Fail("the screensaver ended before its window came");
    }
    if (Child == NULL) return Fail("no child window in the parent");
    RECT ChildClient;
    GetClientRect(Child, &ChildClient);
    printf("child %ldx%ld\n", ChildClient.right, ChildClient.bottom);
    if (ChildClient.right != Client.right || ChildClient.bottom != Client.bottom) return Fail("the child is not the parent's client size");

    FILE* Picture = NULL;
    for (int Try = 0; Try < 600 && Picture == NULL; Try++) {
        Pump(50);
        Picture = fopen(Snapshot, "rb");
    }
    if (Picture == NULL) return Fail("no frame drawn");
    int SnapWidth = 0, SnapHeight = 0;
    if (fscanf(Picture, "P6 %d %d 255", &SnapWidth, &SnapHeight) != 2) return Fail("the snapshot is no PPM");
    /* Skips the single whitespace byte that ends a PPM header; without this every colour would be
       read one byte off. */
    fgetc(Picture);
    long Lit = 0, Total = (long)SnapWidth * SnapHeight;
    for (long Pixel = 0; Pixel < Total; Pixel++) {
        int R = fgetc(Picture), G = fgetc(Picture), B = fgetc(Picture);
        /* A short file ends the count early, but Total comes from the header, so the missing
           pixels count as dark. */
        if (B == EOF) break;
        /* The sum runs to 765: 20, 20, 20 is still dark, 21, 20, 20 is lit. */
        if (R + G + B > 60) Lit++;
    }
    fclose(Picture);
    printf("frame %dx%d, %ld of %ld pixels lit\n", SnapWidth, SnapHeight, Lit, Total);
    if (SnapWidth != Client.right || SnapHeight != Client.bottom) return Fail("the frame is not the parent's size");
    if (Lit * 2 < Total) return Fail("the frame is mostly black");

    Pump(500);
    /* Destroys the child windows too, the monitor and the screensaver's window inside it. */
    DestroyWindow(Parent);
    printf("parent destroyed\n");
    fflush(stdout);
    if (WaitForSingleObject(Process.hProcess, 20000) != WAIT_OBJECT_0) {
        TerminateProcess(Process.hProcess, 9);
        return Fail("the screensaver outlived its parent");
    }
    /* Starts at 1 so that a failed query is not read as a clean exit. */
    DWORD Code = 1;
    GetExitCodeProcess(Process.hProcess, &Code);
    printf("screensaver exit code %lu\n", Code);
    if (Code != 0) return Fail("the screensaver did not end with 0");
    printf("preview passed\n");
    return 0;
}
