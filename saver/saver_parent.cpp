// The preview's parent window: whether it may be drawn into, and its size and life.

#include "saver/saver_parent.h"

#include <cstdint>
#include <cstdio>

#include "saver/saver_window.h"

int CheckSaverParent(const SaverArgs& Args, HWND Parent)
{
    if (!IsWindow(Parent)) {
        // Not even a desktop: no display to draw on, which is worth saying
        // as the program says it, where a parent gone is not.
        if (GetDesktopWindow() == nullptr) {
            fprintf(stderr, "glimmerax-saver: no display: the screen's root window cannot be had\n");
            return 2;
        }
        if (!Args.MissingParentIsError) return -1;
        fprintf(stderr, "glimmerax-saver: there is no window 0x%lx\n",
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(Parent)));
        return 2;
    }
    // The desktop's own window or a top-level one: drawing over it would
    // give a screen that no input ends.
    if (Args.ParentMustBeChild &&
        (Parent == GetDesktopWindow() || (GetWindowLongA(Parent, GWL_STYLE) & WS_CHILD) == 0)) {
        return -1;
    }
    return 0;
}

// The parent may go, or change its size, without telling us.
bool FollowSaverParent(HWND Parent, RECT& Known)
{
    if (!IsWindow(Parent)) return false;
    RECT Now = {0, 0, 0, 0};
    if (GetClientRect(Parent, &Now) && (Now.right != Known.right || Now.bottom != Known.bottom)) {
        Known = Now;
        MoveWindow(SaverWindow, 0, 0, Now.right - Now.left, Now.bottom - Now.top, TRUE);
    }
    return true;
}
