#pragma once

#include <cstdint>

// A GL stand-in for timing the engine: the few calls a frame's surface makes
// fold their argument bits into one accumulator and count themselves, so the
// calls cost next to nothing yet cannot be optimised away, and two engines
// that emit the same stream end with the same fold.

namespace GlSink {
void Reset();
uint64_t Fold();
uint64_t CallCount();
}  // namespace GlSink
