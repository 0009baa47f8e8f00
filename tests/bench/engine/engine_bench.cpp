// engine_bench.cpp -- per-frame engine time: the program against the plain
// reference (and VTK's flying edges when the peer is built), in one run
//
// GL calls go to the near-free sink of gl_sink.cpp, the same for both
// engines, so the figures are the engines' own work. Both step through the
// same clock values. The VTK peer contours the same field, computed before
// the timed loop, with normals on one thread.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/shared_state.h"
#include "iso/blob_field.h"
#include "iso/polygonizer.h"
#include "tests/bench/engine/gl_sink.h"
#include "tests/reference/reference_engine.h"
#ifdef GLIMMERAX_VTK_PEER
#include "tests/bench/vtk_peer/vtk_peer.h"
#endif

namespace {

// 125 ms steps through four seconds of animation, then round again.
constexpr int64_t Cycle = 32;
int32_t TimeOf(int64_t Frame) { return static_cast<int32_t>((Frame % Cycle) * 125); }

void RunFrames(benchmark::State& State, void (*Frame)(const ReferenceSettings&))
{
    const int32_t Size = static_cast<int32_t>(State.range(0));
    ResetReferenceEngine();
    ResetProgramEngine();
    // One untimed frame lays out the lattice for this size.
    Frame({Size, 0, true, true});
    int64_t n = 0;
    for (auto _ : State) {
        Frame({Size, TimeOf(n++), true, true});
    }
    // Calls per frame over one whole cycle, after the timed loop: the same
    // for both engines, since they emit the same stream.
    GlSink::Reset();
    for (int64_t f = 0; f < Cycle; f++) Frame({Size, TimeOf(f), true, true});
    State.counters["calls/frame"] = static_cast<double>(GlSink::CallCount()) / Cycle;
    benchmark::DoNotOptimize(GlSink::Fold());
}

void Reference(benchmark::State& State) { RunFrames(State, RunReferenceFrame); }
void Engine(benchmark::State& State) { RunFrames(State, RunProgramFrame); }

// The engine's frame with each phase timed on its own; the counters are the
// phases' shares of the frame.
void Phases(benchmark::State& State)
{
    using Clock = std::chrono::steady_clock;
    const int32_t Size = static_cast<int32_t>(State.range(0));
    ResetProgramEngine();
    RunProgramFrame({Size, 0, true, true});
    double Spent[4] = {0, 0, 0, 0};
    int64_t n = 0;
    for (auto _ : State) {
        // RunProgramFrame has laid out the lattice and set the looks.
        ElapsedTime = TimeOf(n++);
        const Clock::time_point T0 = Clock::now();
        AnimateBlobs();
        const Clock::time_point T1 = Clock::now();
        EvaluateField();
        const Clock::time_point T2 = Clock::now();
        ComputeNormals();
        const Clock::time_point T3 = Clock::now();
        PolygonizeLattice();
        const Clock::time_point T4 = Clock::now();
        Spent[0] += std::chrono::duration<double>(T1 - T0).count();
        Spent[1] += std::chrono::duration<double>(T2 - T1).count();
        Spent[2] += std::chrono::duration<double>(T3 - T2).count();
        Spent[3] += std::chrono::duration<double>(T4 - T3).count();
    }
    const double Total = Spent[0] + Spent[1] + Spent[2] + Spent[3];
    const char* Names[4] = {"animate", "field", "normals", "polygonize"};
    for (int p = 0; p < 4; p++) State.counters[Names[p]] = Spent[p] / Total;
    State.counters["phases_us"] = 1e6 * Total / static_cast<double>(State.iterations());
    benchmark::DoNotOptimize(GlSink::Fold());
}

#ifdef GLIMMERAX_VTK_PEER
void Vtk(benchmark::State& State)
{
    const int32_t Size = static_cast<int32_t>(State.range(0));
    ResetProgramEngine();
    VtkPeerPrepare(Size, static_cast<int>(Cycle), TimeOf);
    int64_t n = 0;
    for (auto _ : State) {
        benchmark::DoNotOptimize(VtkPeerContour(static_cast<int>(n++ % Cycle)));
    }
    State.counters["triangles"] = VtkPeerTriangles();
}
#endif

void Sizes(benchmark::internal::Benchmark* B)
{
    for (int Size = 5; Size <= 50; Size += 5) B->Arg(Size);
}

BENCHMARK(Reference)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Engine)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Phases)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
#ifdef GLIMMERAX_VTK_PEER
BENCHMARK(Vtk)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
#endif

// Prints the usual table and keeps each repetition's time per frame, and the
// phase shares, by name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    std::map<std::string, std::vector<double>> Seconds;
    std::map<std::string, std::map<std::string, std::vector<double>>> Counters;

    void ReportRuns(const std::vector<Run>& Runs) override
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& R : Runs) {
            if (R.run_type != Run::RT_Iteration || R.iterations <= 0) continue;
            const std::string Name = R.run_name.function_name + "/" + R.run_name.args;
            Seconds[Name].push_back(R.real_accumulated_time / static_cast<double>(R.iterations));
            for (const auto& C : R.counters) Counters[Name][C.first].push_back(C.second.value);
        }
    }
};

double Median(std::vector<double> Times)
{
    std::sort(Times.begin(), Times.end());
    const size_t n = Times.size();
    return n % 2 ? Times[n / 2] : (Times[n / 2 - 1] + Times[n / 2]) / 2;
}

// Median seconds per frame of a benchmark, or 0 when it did not run.
double MedianOf(const RatioReporter& R, const std::string& Name)
{
    const auto It = R.Seconds.find(Name);
    return It == R.Seconds.end() ? 0.0 : Median(It->second);
}

}  // namespace

// --plot-data=FILE writes "size engine reference vtk" lines, median
// microseconds per frame (vtk 0 when the peer is not built); every other
// argument goes to Google Benchmark.
int main(int argc, char** argv)
{
    const char* PlotData = nullptr;
    int Kept = 1;
    for (int a = 1; a < argc; a++) {
        if (std::strncmp(argv[a], "--plot-data=", 12) == 0) {
            PlotData = argv[a] + 12;
        } else {
            argv[Kept++] = argv[a];
        }
    }
    argc = Kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);

    std::printf("\nMedians of the repetitions, time per frame:\n");
    for (const char* Size : {"25", "50"}) {
        const double E = MedianOf(Reporter, std::string("Engine/") + Size);
        const double R = MedianOf(Reporter, std::string("Reference/") + Size);
        const double V = MedianOf(Reporter, std::string("Vtk/") + Size);
        if (E <= 0 || R <= 0) continue;
        std::printf("GridSize %s: engine %.0f us, reference %.0f us: engine/reference = %.3f", Size, E * 1e6,
                    R * 1e6, E / R);
        if (V > 0) std::printf("; VTK flying edges %.0f us: engine/VTK = %.3f", V * 1e6, E / V);
        std::printf("\n");
        const auto P = Reporter.Counters.find(std::string("Phases/") + Size);
        if (P != Reporter.Counters.end()) {
            std::printf("  phases:");
            for (const char* Name : {"animate", "field", "normals", "polygonize"}) {
                const auto C = P->second.find(Name);
                if (C != P->second.end()) std::printf(" %s %.1f%%", Name, 100 * Median(C->second));
            }
            std::printf("\n");
        }
    }
    if (PlotData) {
        FILE* Out = std::fopen(PlotData, "w");
        if (!Out) {
            std::fprintf(stderr, "cannot write %s\n", PlotData);
            return 1;
        }
        for (int Size = 5; Size <= 50; Size += 5) {
            const std::string Arg = "/" + std::to_string(Size);
            std::fprintf(Out, "%d %.3f %.3f %.3f\n", Size, 1e6 * MedianOf(Reporter, "Engine" + Arg),
                         1e6 * MedianOf(Reporter, "Reference" + Arg), 1e6 * MedianOf(Reporter, "Vtk" + Arg));
        }
        std::fclose(Out);
    }
    benchmark::Shutdown();
    return 0;
}
