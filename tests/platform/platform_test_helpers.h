#pragma once

// What the platform tests of every side build alike: the pixel format
// request the program makes, and a message as a window procedure got it.

#include "platform/win32.h"

// The program's request: ColorBits colour, double-buffered, 16-bit depth.
inline PIXELFORMATDESCRIPTOR ProgramFormat(BYTE ColorBits)
{
    PIXELFORMATDESCRIPTOR Pfd = {};
    Pfd.nSize = sizeof(Pfd);
    Pfd.nVersion = 1;
    Pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    Pfd.iPixelType = PFD_TYPE_RGBA;
    Pfd.cColorBits = ColorBits;
    Pfd.cDepthBits = 16;
    Pfd.iLayerType = PFD_MAIN_PLANE;
    return Pfd;
}

inline MSG MessageOf(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam)
{
    MSG Msg = {};
    Msg.hwnd = Window;
    Msg.message = Message;
    Msg.wParam = wParam;
    Msg.lParam = lParam;
    return Msg;
}
