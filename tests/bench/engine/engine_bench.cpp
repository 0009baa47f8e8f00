// Time per frame of the program's engine and of the plain reference, side by
// side, at GridSize 25 and 50. GL calls go to the recorder with nothing kept
// (a cheap sink), so the figures are the engine's own work. Both engines step
// through the same clock values.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/reference/reference_engine.h"
#include "tests/support/gl_recorder.h"

namespace {

// 125 ms steps through four seconds of animation, then round again.
constexpr int64_t Cycle = 32;
int32_t TimeOf(int64_t Frame) { return static_cast<int32_t>((Frame % Cycle) * 125); }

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
    // Calls per frame over one whole cycle, after the timed loop: the same
    // for both engines, since they emit the same stream.
    GlRecorder::Reset(GlRecorderMode::Off);
    for (int64_t f = 0; f < Cycle; f++) Frame({Size, TimeOf(f), true, true});
    State.counters["calls/frame"] = static_cast<double>(GlRecorder::CallCount()) / Cycle;
}

void Reference(benchmark::State& State) { RunFrames(State, RunReferenceFrame); }
void Program(benchmark::State& State) { RunFrames(State, RunProgramFrame); }

BENCHMARK(Reference)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(Program)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then one line per size with the program's time as
// a fraction of the reference's, from the fastest repetition of each and from
// the medians (with --benchmark_repetitions; on a shared machine the slower
// repetitions measure the neighbours more than the engine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> Seconds;

    void ReportRuns(const std::vector<Run>& Runs) override
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& R : Runs) {
            if (R.run_type != Run::RT_Iteration || R.iterations <= 0) continue;
            const std::string Name = R.run_name.function_name + "/" + R.run_name.args;
            Seconds[Name].push_back(R.real_accumulated_time / static_cast<double>(R.iterations));
        }
    }
};

double Fastest(std::vector<double> Times) { return *std::min_element(Times.begin(), Times.end()); }

double Median(std::vector<double> Times)
{
    std::sort(Times.begin(), Times.end());
    const size_t n = Times.size();
    return n % 2 ? Times[n / 2] : (Times[n / 2 - 1] + Times[n / 2]) / 2;
}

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
        if (R == Reporter.Seconds.end() || P == Reporter.Seconds.end()) continue;
        const double FastP = Fastest(P->second), FastR = Fastest(R->second);
        std::printf("GridSize %s: program %.0f us, reference %.0f us per frame (fastest); "
                    "program/reference = %.3f fastest, %.3f median (%.2fx faster)\n",
                    Size, FastP * 1e6, FastR * 1e6, FastP / FastR, Median(P->second) / Median(R->second),
                    FastR / FastP);
    }
    benchmark::Shutdown();
    return 0;
}
