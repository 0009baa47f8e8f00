// Time per frame of the program's engine and of the plain reference, side by
// side, at GridSize 25 and 50. GL calls go to the recorder with nothing kept
// (a cheap sink), so the figures are the engine's own work. Both engines step
// through the same clock values.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/reference/reference_engine.h"
#include "tests/support/gl_recorder.h"

namespace {

// 16 ms steps through about four seconds of animation, then round again.
int32_t TimeOf(int64_t Frame) { return static_cast<int32_t>((Frame % 256) * 16); }

void RunFrames(benchmark::State& State, void (*Frame)(const ReferenceSettings&))
{
    const int32_t Size = static_cast<int32_t>(State.range(0));
    ResetReferenceEngine();
    ResetProgramEngine();
    GlRecorder::Reset(GlRecorderMode::Off);
    int64_t n = 0;
    for (auto _ : State) {
        Frame({Size, TimeOf(n++), true, true});
    }
    State.counters["calls/frame"] = benchmark::Counter(
        static_cast<double>(GlRecorder::CallCount()) / static_cast<double>(State.iterations()));
}

void Reference(benchmark::State& State) { RunFrames(State, RunReferenceFrame); }
void Program(benchmark::State& State) { RunFrames(State, RunProgramFrame); }

BENCHMARK(Reference)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(Program)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then one line per size with the program's time as
// a fraction of the reference's. With --benchmark_repetitions the fastest
// repetition of each counts: on a shared machine the slower ones measure the
// neighbours more than the engine.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Seconds;

    void ReportRuns(const std::vector<Run>& Runs) override
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& R : Runs) {
            if (R.run_type != Run::RT_Iteration || R.iterations <= 0) continue;
            const std::string Name = R.run_name.function_name + "/" + R.run_name.args;
            const double PerFrame = R.real_accumulated_time / static_cast<double>(R.iterations);
            const auto Known = Seconds.find(Name);
            if (Known == Seconds.end() || PerFrame < Known->second) Seconds[Name] = PerFrame;
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    for (const char* Size : {"25", "50"}) {
        const auto R = Reporter.Seconds.find(std::string("Reference/") + Size);
        const auto P = Reporter.Seconds.find(std::string("Program/") + Size);
        if (R == Reporter.Seconds.end() || P == Reporter.Seconds.end() || R->second <= 0) continue;
        std::printf("GridSize %s: program %.1f us, reference %.1f us per frame; program/reference = %.3f (%.2fx faster)\n",
                    Size, P->second * 1e6, R->second * 1e6, P->second / R->second, R->second / P->second);
    }
    benchmark::Shutdown();
    return 0;
}
