// engine_timing.cpp -- engine against reference per frame, with no benchmark
// library: the same figures on any build, the Windows one under Wine included
//
// Repetitions alternate between the two engines; each repetition times a run
// of frames through the clock cycle, and the medians are printed with their
// ratio. GL calls go to the near-free sink, as in engine_bench.
//
//   engine_timing [REPETITIONS] [--kernels=sse2|avx|avx512|best] [--sizes=25,50]
//
// --kernels pins the engine's vector kernel set (default: best, the widest
// the processor runs); the first line names the set that ran. A set the
// processor lacks is not run: exit code 3, and a line saying so.

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/shared_state.h"
#include "iso/blob_field.h"
#include "iso/kernel_set.h"
#include "iso/lattice.h"
#include "iso/polygonizer.h"
#include "platform/gl.h"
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

// The sweep's order with a clock read around each step: microseconds per
// frame in the field, the Grid stores and the polygonizer, medians over
// the repetitions.
void PrintPhases(int32_t Size, int Frames, int Repetitions)
{
    using Clock = std::chrono::steady_clock;
    ResetProgramEngine();
    RunProgramSweepFrame({Size, 0, true, true});
    std::vector<double> Phase[3];
    for (int r = 0; r < Repetitions; r++) {
        double Spent[3] = {0, 0, 0};
        auto Timed = [&](int Which, auto Step) {
            const Clock::time_point T0 = Clock::now();
            Step();
            Spent[Which] += std::chrono::duration<double>(Clock::now() - T0).count();
        };
        for (int f = 0; f < Frames; f++) {
            ElapsedTime = TimeOf(f);
            AnimateBlobs();
            glBegin(GL_TRIANGLES);
            Timed(0, [] { BeginField(); });
            for (int32_t i = 0; i <= Size; i++) {
                Timed(0, [i] { FieldPlane(i); });
                if (i >= 1) Timed(1, [i] { StorePlane(i - 1, i - 1 >= 1); });
                if (i >= 2) Timed(2, [i] { PolygonizeLayer(i - 2); });
            }
            Timed(1, [Size] { StorePlane(Size, false); });
            Timed(2, [Size] { PolygonizeLayer(Size - 1); });
            glEnd();
        }
        for (int p = 0; p < 3; p++) Phase[p].push_back(Spent[p] / Frames);
    }
    std::printf("size %d phases_us field %.1f store %.1f polygonize %.1f\n", Size, Median(Phase[0]) * 1e6,
                Median(Phase[1]) * 1e6, Median(Phase[2]) * 1e6);
}

}  // namespace

int main(int argc, char** argv)
{
    int Repetitions = 15;
    const char* Kernels = "best";
    std::vector<int32_t> Sizes;
    for (int a = 1; a < argc; a++) {
        if (std::strncmp(argv[a], "--kernels=", 10) == 0) {
            Kernels = argv[a] + 10;
        } else if (std::strncmp(argv[a], "--sizes=", 8) == 0) {
            for (const char* p = argv[a] + 8; *p != '\0'; p += *p == ',') {
                char* End;
                const long Size = std::strtol(p, &End, 10);
                if (End == p || Size < MinGridSize || Size > MaxGridSize || (*End != ',' && *End != '\0')) {
                    std::fprintf(stderr, "engine_timing: sizes are %d to %d, as in --sizes=25,50\n", MinGridSize,
                                 MaxGridSize);
                    return 2;
                }
                Sizes.push_back(static_cast<int32_t>(Size));
                p = End;
            }
        } else if (argv[a][0] >= '0' && argv[a][0] <= '9') {
            Repetitions = std::max(1, std::atoi(argv[a]));
        } else {
            std::fprintf(stderr, "usage: engine_timing [REPETITIONS] [--kernels=sse2|avx|avx512|best] [--sizes=25,50]\n");
            return 2;
        }
    }
    KernelSet Set;
    if (!KernelSetFromName(Kernels, Set)) {
        std::fprintf(stderr, "engine_timing: no kernel set named %s (sse2, avx, avx512 or best)\n", Kernels);
        return 2;
    }
    if (!ProcessorRunsKernels(Set)) {
        std::printf("kernels %s not run: this processor or build lacks it (best here: %s)\n", KernelSetName(Set),
                    KernelSetName(BestKernels()));
        return 3;
    }
    EngineKernels = Set;
    std::printf("kernels %s best %s\n", EngineKernelsName(), KernelSetName(BestKernels()));
    if (Sizes.empty()) Sizes = {25, 50};
    for (int32_t Size : Sizes) {
        // About 10 ms of the engine per repetition.
        const int Frames = std::max(16, static_cast<int>(64.0 * 25 * 25 * 25 / (Size * Size * Size)));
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
        PrintPhases(Size, Frames, Repetitions);
    }
    std::printf("sink %016llx\n", static_cast<unsigned long long>(GlSink::Fold()));
    return 0;
}
