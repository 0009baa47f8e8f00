// engine_bench.cpp -- per-frame engine time: the program against the plain
// reference (and VTK's flying edges when the peer is built), in one run
//
// GL calls go to the near-free sink of gl_sink.cpp, the same for both
// engines, so the figures are the engines' own work. Both step through the
// same clock values. The VTK peer contours the same field, computed before
// the timed loop, with normals on one thread. The floor pieces time, each
// alone, the work no engine of this program can leave out: the field's
// divisions on AVX, one store per lattice point, the GL calls of a frame
// into the sink, and the walk over the cut cubes without the calls.

#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/shared_state.h"
#include "iso/blob_field.h"
#include "iso/kernel_set.h"
#include "iso/lattice.h"
#include "iso/polygonizer.h"
#include "iso/sweep.h"
#include "iso/tables.h"
#include "platform/gl.h"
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

// The engine's kernel set for Engine and every other engine benchmark:
// --kernels=NAME, the widest the processor runs by default.
KernelSet Pinned = KernelsSse2;

// The sweep once on each kernel set the processor runs (registered in
// main as Kernels/NAME), interleaved with the rest.
void OnKernels(benchmark::State& State, KernelSet Set)
{
    EngineKernels = Set;
    RunFrames(State, RunProgramSweepFrame);
    EngineKernels = Pinned;
}
// The program's engine as DrawFrame runs it: the one-pass sweep.
void Engine(benchmark::State& State) { RunFrames(State, RunProgramSweepFrame); }
// The same work step after step: EvaluateField, ComputeNormals, PolygonizeLattice.
void EngineSteps(benchmark::State& State) { RunFrames(State, RunProgramFrame); }

// The sweep's order with a clock read around each step (about 150 reads a
// frame at 50, a few microseconds); the counters are the phases' shares.
void Phases(benchmark::State& State)
{
    using Clock = std::chrono::steady_clock;
    const int32_t Size = static_cast<int32_t>(State.range(0));
    ResetProgramEngine();
    RunProgramSweepFrame({Size, 0, true, true});
    double Spent[4] = {0, 0, 0, 0};
    int64_t n = 0;
    auto Timed = [&](int Phase, auto Step) {
        const Clock::time_point T0 = Clock::now();
        Step();
        Spent[Phase] += std::chrono::duration<double>(Clock::now() - T0).count();
    };
    for (auto _ : State) {
        // The frame before has laid out the lattice and set the looks.
        ElapsedTime = TimeOf(n++);
        glBegin(GL_TRIANGLES);
        Timed(0, [] { AnimateBlobs(); });
        Timed(1, [] { BeginField(); });
        for (int32_t i = 0; i <= Size; i++) {
            Timed(1, [i] { FieldPlane(i); });
            if (i >= 1) Timed(2, [i] { StorePlane(i - 1, i - 1 >= 1); });
            if (i >= 2) Timed(3, [i] { PolygonizeLayer(i - 2); });
        }
        Timed(2, [Size] { StorePlane(Size, false); });
        Timed(3, [Size] { PolygonizeLayer(Size - 1); });
        glEnd();
    }
    const double Total = Spent[0] + Spent[1] + Spent[2] + Spent[3];
    const char* Names[4] = {"animate", "field", "store", "polygonize"};
    for (int p = 0; p < 4; p++) State.counters[Names[p]] = Spent[p] / Total;
    State.counters["phases_us"] = 1e6 * Total / static_cast<double>(State.iterations());
    benchmark::DoNotOptimize(GlSink::Fold());
}

// The floor pieces. The counts are those of a frame at the size.

// The field's divisions: three blobs over every row, each row's distinct
// planes (k and GridSize - k share one) in whole vectors of four; eight
// independent chains keep the divider busy.
int64_t DivisionVectors(int32_t Size)
{
    const int64_t Planes = (Size / 2 + 1 + 3) / 4;
    return 3 * Planes * (Size + 1) * (Size + 1);
}

__attribute__((target("avx"), noinline)) double Divide(int64_t Vectors, double Start)
{
    const __m256d R = _mm256_set1_pd(0.09);
    const __m256d X = _mm256_set1_pd(0.5);
    __m256d Q[8];
    for (__m256d& q : Q) q = _mm256_set1_pd(Start);
    for (int64_t n = 0; n < Vectors; n += 8) {
        for (__m256d& q : Q) q = _mm256_div_pd(R, _mm256_add_pd(X, q));
    }
    __m256d All = Q[0];
    for (int q = 1; q < 8; q++) All = _mm256_add_pd(All, Q[q]);
    double Out[4];
    _mm256_storeu_pd(Out, All);
    return Out[0];
}

void FloorDivisions(benchmark::State& State)
{
    const int64_t Vectors = DivisionVectors(static_cast<int32_t>(State.range(0)));
    double Start = 0.1;
    for (auto _ : State) {
        benchmark::DoNotOptimize(Start);
        benchmark::DoNotOptimize(Divide(Vectors, Start));
    }
    State.counters["divisions"] = static_cast<double>(Vectors);
}

// One 16-byte store per point of the active lattice, into an array laid out
// as Grid.
alignas(64) GridPoint StoreTarget[MaxGridSize + 1][MaxGridSize + 1][MaxGridSize + 1];

void FloorStores(benchmark::State& State)
{
    const int32_t Size = static_cast<int32_t>(State.range(0));
    __m128 V = _mm_set1_ps(1.0f);
    const __m128 Step = _mm_set1_ps(0.5f);
    for (auto _ : State) {
        for (int32_t i = 0; i <= Size; i++)
            for (int32_t j = 0; j <= Size; j++) {
                GridPoint* Points = StoreTarget[i][j];
                for (int32_t k = 0; k <= Size; k++) _mm_storeu_ps(&Points[k].Normal.x, V);
            }
        V = _mm_add_ps(V, Step);
        benchmark::ClobberMemory();
    }
}

// A frame's GL calls at the size (counted from the engine's own frames),
// as normal and vertex pairs into the sink.
double CallsPerFrame(int32_t Size)
{
    ResetProgramEngine();
    GlSink::Reset();
    for (int64_t f = 0; f < Cycle; f++) RunProgramSweepFrame({Size, TimeOf(f), true, true});
    return static_cast<double>(GlSink::CallCount()) / Cycle;
}

void FloorCalls(benchmark::State& State)
{
    const int64_t Calls = static_cast<int64_t>(CallsPerFrame(static_cast<int32_t>(State.range(0))));
    Vector3 Points[64];
    for (int n = 0; n < 64; n++) Points[n] = {0.01f * n, 0.02f * n, 0.03f * n};
    for (auto _ : State) {
        for (int64_t n = 0; n < Calls; n += 2) {
            glNormal3fv(&Points[n & 63].x);
            glVertex3fv(&Points[(n + 1) & 63].x);
        }
    }
    State.counters["calls"] = static_cast<double>(Calls);
    benchmark::DoNotOptimize(GlSink::Fold());
}

// The walk over the cut cubes of each frame, from the masks of the cycle's
// frames taken beforehand: each cut cube's index from its four rows and
// every vertex of its triangle row looked up, but no call made.
uint64_t CycleMasks[Cycle][MaxGridSize + 1][MaxGridSize + 1];

void FloorWalk(benchmark::State& State)
{
    const int32_t Size = static_cast<int32_t>(State.range(0));
    ResetProgramEngine();
    for (int64_t f = 0; f < Cycle; f++) {
        RunProgramSweepFrame({Size, TimeOf(f), true, true});
        std::memcpy(CycleMasks[f], BelowMask, sizeof BelowMask);
    }
    static Vector3 Edges[12 * 64];
    for (int n = 0; n < 12 * 64; n++) Edges[n] = {0.001f * n, 0.0f, 0.0f};
    const uint64_t Row = (uint64_t{1} << Size) - 1;
    int64_t Frame = 0;
    uint32_t Fold = 0;
    for (auto _ : State) {
        const uint64_t (*M)[MaxGridSize + 1] = CycleMasks[Frame++ % Cycle];
        for (int32_t i = 0; i < Size; i++)
            for (int32_t j = 0; j < Size; j++) {
                const uint64_t A = M[i][j], B = M[i + 1][j], C = M[i][j + 1], D = M[i + 1][j + 1];
                const uint64_t Any = A | B | C | D, All = A & B & C & D;
                for (uint64_t Cut = (Any | Any >> 1) & ~(All & All >> 1) & Row; Cut != 0; Cut &= Cut - 1) {
                    const int k = __builtin_ctzll(Cut);
                    const uint32_t a = (A >> k) & 3, b = (B >> k) & 3, c = (C >> k) & 3, d = (D >> k) & 3;
                    const int Index = static_cast<int>((a & 1) | (b & 1) << 1 | (b >> 1) << 2 | (a >> 1) << 3 |
                                                       (c & 1) << 4 | (d & 1) << 5 | (d >> 1) << 6 | (c >> 1) << 7);
                    const Vector3* Cube = Edges + 12 * (k & 63);
                    for (const int32_t* e = TriTable[Index]; *e != -1; e++) {
                        uint32_t Bits;
                        std::memcpy(&Bits, &Cube[*e].x, 4);
                        Fold = (Fold << 7 | Fold >> 25) ^ Bits;
                    }
                }
            }
        benchmark::DoNotOptimize(Fold);
    }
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
BENCHMARK(EngineSteps)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(Phases)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(FloorDivisions)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(FloorStores)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(FloorCalls)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(FloorWalk)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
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
// microseconds per frame (vtk 0 when the peer is not built);
// --kernels=sse2|avx|avx512|best pins the kernel set of the engine
// benchmarks (Kernels/NAME run each set regardless); every other argument
// goes to Google Benchmark.
int main(int argc, char** argv)
{
    const char* PlotData = nullptr;
    const char* Kernels = "best";
    int Kept = 1;
    for (int a = 1; a < argc; a++) {
        if (std::strncmp(argv[a], "--plot-data=", 12) == 0) {
            PlotData = argv[a] + 12;
        } else if (std::strncmp(argv[a], "--kernels=", 10) == 0) {
            Kernels = argv[a] + 10;
        } else {
            argv[Kept++] = argv[a];
        }
    }
    argc = Kept;
    if (!KernelSetFromName(Kernels, Pinned)) {
        std::fprintf(stderr, "engine_bench: no kernel set named %s (sse2, avx, avx512 or best)\n", Kernels);
        return 2;
    }
    if (!ProcessorRunsKernels(Pinned)) {
        std::printf("kernels %s not run: this processor or build lacks it (best here: %s)\n", KernelSetName(Pinned),
                    KernelSetName(BestKernels()));
        return 3;
    }
    EngineKernels = Pinned;
    std::printf("kernels %s best %s\n", KernelSetName(Pinned), KernelSetName(BestKernels()));
    for (int Set = KernelsSse2; Set < KernelSets; Set++) {
        if (!ProcessorRunsKernels(static_cast<KernelSet>(Set))) continue;
        benchmark::RegisterBenchmark((std::string("Kernels/") + KernelSetName(static_cast<KernelSet>(Set))).c_str(),
                                     OnKernels, static_cast<KernelSet>(Set))
            ->Arg(25)
            ->Arg(50)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);

    std::printf("\nMedians of the repetitions, time per frame:\n");
    for (const char* Size : {"25", "50"}) {
        const std::string At = std::string("/") + Size;
        const double E = MedianOf(Reporter, "Engine" + At);
        const double R = MedianOf(Reporter, "Reference" + At);
        const double V = MedianOf(Reporter, "Vtk" + At);
        const double S = MedianOf(Reporter, "EngineSteps" + At);
        if (E <= 0) continue;
        std::printf("GridSize %s: engine (kernels %s) %.0f us", Size, KernelSetName(Pinned), E * 1e6);
        if (R > 0) std::printf(", reference %.0f us: engine/reference = %.3f", R * 1e6, E / R);
        std::printf("\n");
        if (V > 0) std::printf("  VTK flying edges %.0f us: engine/VTK = %.3f\n", V * 1e6, E / V);
        if (S > 0) std::printf("  the steps one after the other %.0f us: sweep/steps = %.3f\n", S * 1e6, E / S);
        const double Pieces[4] = {MedianOf(Reporter, "FloorDivisions" + At), MedianOf(Reporter, "FloorStores" + At),
                                  MedianOf(Reporter, "FloorCalls" + At), MedianOf(Reporter, "FloorWalk" + At)};
        if (Pieces[0] > 0) {
            const double Floor = Pieces[0] + Pieces[1] + Pieces[2] + Pieces[3];
            std::printf("  floor: AVX divisions %.0f + one store per point %.0f + GL calls into the sink %.0f + "
                        "cut-cube walk %.0f = %.0f us: engine/floor = %.3f\n",
                        Pieces[0] * 1e6, Pieces[1] * 1e6, Pieces[2] * 1e6, Pieces[3] * 1e6, Floor * 1e6, E / Floor);
        }
        // Each kernel set against the others, VTK and the reference, when
        // the run took them in.
        bool SetsRan = false;
        for (int Set = KernelsSse2; Set < KernelSets; Set++) {
            SetsRan = SetsRan || MedianOf(Reporter, std::string("Kernels/") + KernelSetName(static_cast<KernelSet>(Set)) + At) > 0;
        }
        for (int Set = KernelsSse2; SetsRan && Set < KernelSets; Set++) {
            const char* Name = KernelSetName(static_cast<KernelSet>(Set));
            const double K = MedianOf(Reporter, std::string("Kernels/") + Name + At);
            if (!ProcessorRunsKernels(static_cast<KernelSet>(Set))) {
                std::printf("  kernels %s: not run, this processor lacks them\n", Name);
                continue;
            }
            if (K <= 0) continue;
            std::printf("  kernels %s %.0f us:", Name, K * 1e6);
            for (int Other = KernelsSse2; Other < KernelSets; Other++) {
                const double O =
                    MedianOf(Reporter, std::string("Kernels/") + KernelSetName(static_cast<KernelSet>(Other)) + At);
                if (Other != Set && O > 0) std::printf(" /%s = %.3f", KernelSetName(static_cast<KernelSet>(Other)), K / O);
            }
            if (V > 0) std::printf(" /VTK = %.3f", K / V);
            if (R > 0) std::printf(" /reference = %.3f", K / R);
            std::printf("\n");
        }
        const auto P = Reporter.Counters.find("Phases" + At);
        if (P != Reporter.Counters.end()) {
            std::printf("  phases:");
            for (const char* Name : {"animate", "field", "store", "polygonize"}) {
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
