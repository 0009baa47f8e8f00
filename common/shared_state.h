#pragma once

#include <cstdint>

// Process globals that several subsystems read. They live down here so that
// the engine can read the render flags and the clock without depending on the
// renderer or the shell that own them.

// True while the key with that Windows virtual-key code is held.
// Set and cleared by WindowProc, read by the frame loop and HandleKeys.
extern bool Keys[256];

// Smoothed milliseconds since the frame loop started; written once per frame
// by the frame loop, read by DrawFrame and AnimateBlobs.
extern int32_t ElapsedTime;

// Render flags, false at process start; InitRenderer sets them and HandleKeys
// toggles them. The cube polygonizer reads both.
extern bool EnvironmentMapping;
extern bool SmoothShading;
