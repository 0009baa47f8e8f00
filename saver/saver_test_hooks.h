#pragma once

// The screensaver's test hooks, all in one place: what a test run asks for
// through the environment, so that frames that never reach a screen (a GL
// child of another process's window under Wine) or their pacing can be
// seen. Nothing happens while neither variable is set.
//
//   GLIMMERAX_SAVER_SNAPSHOT=FILE  the back buffer of the tenth frame, as a
//                                  binary PPM (written to FILE.part, then
//                                  renamed, so a reader never sees half)
//   GLIMMERAX_SAVER_SNAPSHOT_FRAME=N  that of frame N instead (1 to 1000)
//   GLIMMERAX_SAVER_FRAMES=FILE    one line per frame drawn: the tick count
//                                  at which it began, flushed at once, so a
//                                  test can count frames and their rate

#include <cstdint>

// Called once per frame, after it is drawn and before it is presented:
// Frame counts from 1, Began is the tick the frame started at.
void RunSaverTestHooks(int Frame, uint32_t Began);
