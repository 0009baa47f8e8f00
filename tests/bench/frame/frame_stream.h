#pragma once

// The benchmark frame, shared by the program that records its GL calls and
// the benchmark that draws it: same clock, same blobs, same look.

#include <cstdint>

constexpr int32_t BenchFrameTime = 1000;
// Texture names as recorded; the replay maps them to the real ones.
constexpr uint32_t RecordedChrome = 1;
constexpr uint32_t RecordedBackground = 2;
