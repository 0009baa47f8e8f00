#pragma once

// The pixel format request the program makes (32-bit colour, or another
// depth, double-buffered, 16-bit depth), for the platform tests of every
// side.

#include "platform/win32.h"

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
