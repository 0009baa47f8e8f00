#pragma once

// --fps: the frame loop's count and what it draws over the picture in
// segment glyphs (a parent window has no title to carry it), as
// XScreenSaver's modes show it: frames a second, the load (the share of
// the time spent making frames) and the polygons of a frame.

#include <cstdint>

struct RateShown {
    int32_t RateTenths;   // frames a second, in tenths
    int32_t LoadPercent;  // 0 to 100
    int32_t Polygons;     // the triangles of the last frame
};

struct RateCounter {
    uint32_t Since;   // the tick the count began at
    int32_t Frames;   // frames begun since
    uint32_t Busy;    // ticks spent in them
    RateShown Shown;  // the last whole second's
};

// A count that begins at tick Now, showing nothing yet.
RateCounter StartRateCount(uint32_t Now);
// One frame, from tick Began to tick Ended, of Polygons triangles: a frame
// that begins a second or more after the count did shows the frames begun
// and the time spent in them since, and begins the next count.
void CountFrame(RateCounter& Counter, uint32_t Began, uint32_t Ended, int32_t Polygons);

// The three lines in the lower left corner of a Width x Height window,
// in yellow over the frame; the GL state is left as it was found.
void DrawRateOverlay(const RateShown& Shown, int Width, int Height);
