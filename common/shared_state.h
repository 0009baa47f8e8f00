#pragma once

#include <cstdint>

// Process globals that several subsystems read. They live down here so that
// the engine can read the render flags and the clock without depending on the
// renderer or the shell that own them.

// True while the key with that Windows virtual-key code is held.
// Set and cleared by WindowProc, read by the frame loop and HandleKeys.
extern bool Keys[256];

// Smoothed milliseconds since the frame loop started; written once per frame
// by the frame loop (the program's or the saver's) through AdvanceElapsedTime,
// read by DrawFrame and AnimateBlobs.
extern int32_t ElapsedTime;

// One frame's step of the clock: ElapsedTime moves halfway from its last
// value to SinceStart, the ticks since the loop started. Tick arithmetic
// wraps at 2^32: the sum is taken modulo 2^32 and read as a signed value.
void AdvanceElapsedTime(uint32_t SinceStart);

// Render flags, false at process start; InitRenderer sets them and HandleKeys
// toggles them. The cube polygonizer reads both.
extern bool EnvironmentMapping;
extern bool SmoothShading;
