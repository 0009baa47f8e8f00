#pragma once

// The frame rate drawn over the picture (--fps), in segment digits, since a
// parent window has no title to carry it.

#include <cstdint>

// Draws "<Rate> FPS" in the lower left corner of a Width x Height viewport
// and leaves the GL state as it found it.
void DrawRateOverlay(int32_t Rate, int Width, int Height);
