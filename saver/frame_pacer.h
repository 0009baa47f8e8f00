#pragma once

// Frame pacing for the saver's loop (--delay, the settings' rate): when
// the next frame may start.

#include <cstdint>

#include "platform/win32.h"

// The tick by which the next frame may start, in microseconds since the
// loop began, never run ahead of. Period 0 is unpaced.
struct FramePacer {
    uint32_t Period;
    uint64_t Next;
};

// The milliseconds still to wait for the next frame at SinceStart
// (milliseconds since the loop began); 0 when it may start, which also
// books it. A loop that fell behind starts again from now rather than
// catching up in a burst.
DWORD PacingWait(FramePacer& Pacer, uint32_t SinceStart);

// The longest sleep between two looks at the queue: however long the
// period, input and a signal's WM_QUIT are taken within this.
constexpr DWORD LongestNap = 20;
