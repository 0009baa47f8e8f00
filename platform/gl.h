#pragma once

// OpenGL 1.1 and GLU, called directly as C functions. Production links the
// system's libraries; the unit tests link a recorder that defines the same
// functions; the render tests link Mesa.

#include "platform/win32.h"

#if defined(_WIN32) && defined(GLIMMERAX_OWN_WIN32)
// Our own Win32 declarations stand in for <windows.h>; the MinGW GL headers
// then only need these two to be defined. Not dllimport: the recorder defines
// the functions in the test program itself.
#ifndef WINGDIAPI
#define WINGDIAPI
#endif
#endif

#include <GL/gl.h>
#include <GL/glu.h>
