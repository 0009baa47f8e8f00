/*
 * Shares the render window's handles, frame count and set-up and release calls with the frame
 * loop.
 */
#pragma once

#include <cstdint>

#include "platform/win32.h"

extern HWND WindowHandle;
extern HDC DeviceContext;
extern HGLRC RenderContext;

// Frames drawn since the last tick of FrameRateTimer.
extern int32_t FrameCount;

constexpr UINT_PTR FrameRateTimer = 1;
// In milliseconds; ShowFrameRate divides by a literal 500, so the two must change together.
constexpr UINT FrameRateTimerPeriod = 500;

bool CreateRenderWindow(int32_t Width, int32_t Height, bool Fullscreen, int32_t PixelDepth);
void DestroyRenderWindow(bool Fullscreen);
LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
