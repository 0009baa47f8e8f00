#pragma once

// The screensaver's time line: where it opens (a point drawn anew each
// run, or the one the user pinned) and how fast it runs, over the
// program's own clock step, so the motion eases as the program's does.

#include <cstdint>

#include "saver/saver_options.h"

struct SaverTimeLine {
    uint32_t Opening;  // milliseconds the line starts at, to MaxOpeningTime
    double Speed;      // the rate the ticks are taken at
    int32_t Eased;     // the program's clock over the scaled ticks since the start
};

// The line for a run: the pinned opening, or one drawn from the system time.
// ElapsedTime is put at the opening, so the first frame does not sweep to it.
SaverTimeLine StartTimeLine(const SaverOptions& Options);

// One frame's step: ElapsedTime for SinceStart ticks since the loop began.
void AdvanceTimeLine(SaverTimeLine& Line, uint32_t SinceStart);
