#pragma once

// Text between UTF-8, in which the screensaver keeps its picture paths, and
// the UTF-16 of Windows' wide calls, so a path in any language survives.

#include <cstddef>

#include "platform/win32.h"

// A wide literal of the WCHAR the declarations use: wchar_t on Windows,
// char16_t elsewhere.
#if defined(_WIN32) && !defined(GLIMMERAX_OWN_WIN32)
#define WIDE(Text) L##Text
#else
#define WIDE(Text) u##Text
#endif

// False (and Out empty) for text that is not well formed, or does not fit
// Room units with its terminating zero.
bool WideFromUtf8(const char* Text, WCHAR* Out, size_t Room);
bool Utf8FromWide(const WCHAR* Text, char* Out, size_t Room);
