// engine_timing.cpp -- engine against reference per frame, with no benchmark
// library: the same figures on any build, the Windows one under Wine included
//
// Repetitions alternate between the two engines; each repetition times a run
// of frames through the clock cycle, and the medians are printed with their
// ratio. GL calls go to the near-free sink, as in engine_bench.

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <vector>

#include "tests/bench/engine/gl_sink.h"
#include "tests/reference/reference_engine.h"

namespace {

constexpr int Cycle = 32;
int32_t TimeOf(int Frame) { return (Frame % Cycle) * 125; }

// Seconds per frame over Frames frames.
double TimeFrames(void (*Frame)(const ReferenceSettings&), int32_t Size, int Frames)
{
    const auto Start = std::chrono::steady_clock::now();
    for (int f = 0; f < Frames; f++) Frame({Size, TimeOf(f), true, true});
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count() / Frames;
}

double Median(std::vector<double> Times)
{
    std::sort(Times.begin(), Times.end());
    const size_t n = Times.size();
    return n % 2 ? Times[n / 2] : (Times[n / 2 - 1] + Times[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const int Repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::printf("avx %s\n", __builtin_cpu_supports("avx") ? "yes" : "no");
    for (int32_t Size : {25, 50}) {
        // About 10 ms of the engine per repetition.
        const int Frames = Size == 50 ? 16 : 64;
        ResetReferenceEngine();
        ResetProgramEngine();
        RunReferenceFrame({Size, 0, true, true});
        RunProgramSweepFrame({Size, 0, true, true});
        std::vector<double> Engine, Reference;
        for (int r = 0; r < Repetitions; r++) {
            Engine.push_back(TimeFrames(RunProgramSweepFrame, Size, Frames));
            Reference.push_back(TimeFrames(RunReferenceFrame, Size, Frames));
        }
        const double E = Median(Engine), R = Median(Reference);
        std::printf("size %d engine_us %.1f reference_us %.1f engine/reference %.4f\n", Size, E * 1e6, R * 1e6, E / R);
    }
    std::printf("sink %016llx\n", static_cast<unsigned long long>(GlSink::Fold()));
    return 0;
}
