/* x11-parent: a plain X window standing in for a screensaver's parent (the
 * window XScreenSaver or a settings dialog hands a display mode). Prints its
 * id in hex, then keeps it until stdin closes or SIGTERM comes.
 *
 *   x11-parent WIDTH HEIGHT TITLE */
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static volatile sig_atomic_t Done;
static void Stop(int Signal) { (void)Signal; Done = 1; }

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: x11-parent WIDTH HEIGHT TITLE\n");
        return 2;
    }
    /* Xvfb can drop a connection made just as another client ends (the
     * mode of the case before, say): tried a few times, with SIGPIPE off so
     * that a dropped one is a failed try. */
    signal(SIGPIPE, SIG_IGN);
    Display* Server = NULL;
    for (int Try = 0; Try < 5 && Server == NULL; Try++) {
        if (Try > 0) usleep(10000u << Try);
        Server = XOpenDisplay(NULL);
    }
    if (Server == NULL) {
        fprintf(stderr, "x11-parent: no display\n");
        return 1;
    }
    signal(SIGTERM, Stop);
    Window Parent = XCreateSimpleWindow(Server, DefaultRootWindow(Server), 0, 0, (unsigned)atoi(argv[1]),
                                      (unsigned)atoi(argv[2]), 0, 0, 0);
    XStoreName(Server, Parent, argv[3]);
    XMapWindow(Server, Parent);
    XSync(Server, False);
    printf("0x%lx\n", (unsigned long)Parent);
    fflush(stdout);
    struct pollfd In = {0, POLLIN, 0};
    while (!Done) {
        if (poll(&In, 1, 100) > 0) {
            char Byte;
            if (read(0, &Byte, 1) <= 0) break;
        }
        while (XPending(Server)) {
            XEvent Event;
            XNextEvent(Server, &Event);
        }
    }
    XDestroyWindow(Server, Parent);
    XCloseDisplay(Server);
    return 0;
}
