// A whole frame (DrawFrame, then glFinish) on Mesa's software rasterizer,
// side by side with the GL floor: the same frame's recorded call stream
// replayed through real GL with no engine work (only the recorder's record
// layout is used here; its GL functions would clash with Mesa's). Also the field update alone,
// to show where the engine's share goes. Ratios are printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/shared_state.h"
#include "iso/blob_field.h"
#include "iso/lattice.h"
#include "platform/gl.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "tests/bench/frame/frame_stream.h"
#include "tests/render/offscreen_scene.h"
#include "tests/support/fake_win32.h"
#include "tests/support/fake_win32_files.h"
#include "tests/support/gl_recorder.h"

namespace {

// One decoded call: enough room for every call a frame makes.
struct ReplayCall {
    GlOp Op;
    // Holds whichever integer argument the call has: the glBegin mode, the capability, the clear
    // mask or the texture name.
    uint32_t A;
    // Four, because glRotatef passes an angle and an axis; the other float calls use three.
    float F[4];
    double D[3];
};

// Keyed by GridSize. main fills both sizes before any benchmark runs, because GlFloor looks its
// stream up with operator[], which would add an empty one for a size not loaded.
std::map<int, std::vector<ReplayCall>> Streams;

// A recorded argument is a 64-bit word; a float's bit pattern sits in its low half, so 0x3F800000
// comes back as 1.0f. Converting the integer by value would give a different number.
float AsFloat(uint64_t Bits)
{
    const uint32_t Narrow = static_cast<uint32_t>(Bits);
    float V;
    std::memcpy(&V, &Narrow, 4);
    return V;
}

double AsDouble(uint64_t Bits)
{
    double V;
    std::memcpy(&V, &Bits, 8);
    return V;
}

// Decodes one recorded file into Streams[Size], so that no file reading or argument decoding falls
// inside the timed replay. Returns false if the file cannot be opened, holds a call outside the
// cases below, or yields no calls. Records are appended, so load each size once.
bool LoadStream(int Size)
{
    const std::string Path = std::string(GLIMMERAX_FRAME_STREAM_DIR) + "/frame-" + std::to_string(Size) + ".glstream";
    FILE* File = std::fopen(Path.c_str(), "rb");
    if (File == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", Path.c_str());
        return false;
    }
    std::vector<ReplayCall>& Stream = Streams[Size];
    GlCall Call;
    // The file is raw GlCall structs with no header, so the recorder and this program must be
    // built with the same GlCall layout.
    while (std::fread(&Call, sizeof Call, 1, File) == 1) {
        ReplayCall R = {};
        R.Op = Call.Op;
        switch (Call.Op) {
        case GlOp::glVertex3fv:
        case GlOp::glNormal3fv:
        case GlOp::glColor3f:
        case GlOp::glTranslatef:
        case GlOp::glRotatef:
            // Count must not exceed the four elements of F.
            for (int I = 0; I < Call.Count; I++) R.F[I] = AsFloat(Call.Args[I]);
            break;
        case GlOp::glTexCoord2d:
        case GlOp::glVertex3d:
            for (int I = 0; I < Call.Count; I++) R.D[I] = AsDouble(Call.Args[I]);
            break;
        case GlOp::glBegin:
        case GlOp::glEnable:
        case GlOp::glDisable:
        case GlOp::glClear:
            R.A = static_cast<uint32_t>(Call.Args[0]);
            break;
        case GlOp::glBindTexture:
            // Args[0] is the target and Args[1] the recorded name. The live texture names are
            // copied here, at load time, so they must already be set when LoadStream runs.
            R.A = Call.Args[1] == RecordedChrome ? ChromeTexture : BackgroundTexture;
            break;
        case GlOp::glEnd:
        case GlOp::glLoadIdentity:
            break;
        default:
            // Failing here means Replay can ignore unknown calls: a new kind of call in DrawFrame
            // needs a case in both switches, or the benchmark stops at startup.
            std::fprintf(stderr, "%s: a frame does not make call %d\n", Path.c_str(), static_cast<int>(Call.Op));
            std::fclose(File);
            return false;
        }
        Stream.push_back(R);
    }
    std::fclose(File);
    return !Stream.empty();
}

void Replay(const std::vector<ReplayCall>& Stream)
{
    for (const ReplayCall& R : Stream) {
        switch (R.Op) {
        case GlOp::glVertex3fv: glVertex3fv(R.F); break;
        case GlOp::glNormal3fv: glNormal3fv(R.F); break;
        case GlOp::glColor3f: glColor3f(R.F[0], R.F[1], R.F[2]); break;
        case GlOp::glTexCoord2d: glTexCoord2d(R.D[0], R.D[1]); break;
        case GlOp::glVertex3d: glVertex3d(R.D[0], R.D[1], R.D[2]); break;
        case GlOp::glBegin: glBegin(R.A); break;
        case GlOp::glEnd: glEnd(); break;
        case GlOp::glEnable: glEnable(R.A); break;
        case GlOp::glDisable: glDisable(R.A); break;
        case GlOp::glClear: glClear(R.A); break;
        case GlOp::glBindTexture: glBindTexture(GL_TEXTURE_2D, R.A); break;
        case GlOp::glLoadIdentity: glLoadIdentity(); break;
        case GlOp::glTranslatef: glTranslatef(R.F[0], R.F[1], R.F[2]); break;
        case GlOp::glRotatef: glRotatef(R.F[0], R.F[1], R.F[2], R.F[3]); break;
        default: break;
        }
    }
}

// Sets GridSize before BuildLattice, and the clock to the value the recorder used, so that
// DrawFrame is measured on the same frame that GlFloor replays.
void UseGridSize(int Size)
{
    GridSize = Size;
    BuildLattice();
    ElapsedTime = BenchFrameTime;
}

void Frame(benchmark::State& State)
{
    UseGridSize(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        DrawFrame();
        // Waits until the rasterizer has finished, so the drawing is paid for inside the iteration
        // that asked for it. GlFloor does the same, which keeps the two comparable.
        glFinish();
    }
}

void GlFloor(benchmark::State& State)
{
    UseGridSize(static_cast<int>(State.range(0)));
    // Looked up before the loop, so the map search is not timed.
    const std::vector<ReplayCall>& Stream = Streams[static_cast<int>(State.range(0))];
    for (auto _ : State) {
        Replay(Stream);
        glFinish();
    }
    State.counters["calls"] = static_cast<double>(Stream.size());
}

void FieldUpdate(benchmark::State& State)
{
    UseGridSize(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        AnimateBlobs();
        EvaluateField();
        ComputeNormals();
        // Makes the compiler treat the results in memory as read, so the updates cannot be dropped
        // as unused.
        benchmark::ClobberMemory();
    }
}

// The ratios depend on this block: all three share one time unit, and the names and sizes
// registered here are the keys Finalize looks up. UseRealTime also adds "/real_time" to each name,
// which ReportRuns cuts off again.
BENCHMARK(Frame)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GlFloor)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FieldUpdate)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the ratios once all runs are in; with repetitions, of the medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, like the library's own reporter.
    RatioReporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}

    // Reduces each run name to its key: "Frame/25/real_time_median" loses "_median", then
    // "/real_time", and is stored as "Frame/25".
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& R : Runs) {
            const std::string Name = R.benchmark_name();
            // Means, deviations and other aggregates would otherwise end up among the times.
            if (R.run_type == Run::RT_Aggregate && R.aggregate_name != "median") continue;
            std::string Key = Name;
            const size_t Cut = Key.find("_median");
            if (Cut != std::string::npos) Key = Key.substr(0, Cut);
            Key = Key.substr(0, Key.find("/real_time"));
            // A median replaces whatever is stored, while a plain run is kept only if it is the
            // first for its key. Without repetitions the single run is therefore used.
            if (R.run_type == Run::RT_Aggregate || Times.count(Key) == 0) Times[Key] = R.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (int Size : {25, 50}) {
            const std::string S = "/" + std::to_string(Size);
            // A command-line filter may have left one of the two out; without both there is no
            // ratio for this size.
            if (!Times.count("Frame" + S) || !Times.count("GlFloor" + S)) continue;
            const double Frame = Times["Frame" + S], Floor = Times["GlFloor" + S];
            std::printf("GridSize %d: frame / GL floor = %.3f", Size, Frame / Floor);
            if (Times.count("FieldUpdate" + S)) {
                std::printf(", field update / frame = %.3f", Times["FieldUpdate" + S] / Frame);
            }
            // With a frame of 10 ms and a floor of 8 ms, this line reads 1.250 for the ratio and
            // 0.200 for the engine's share.
            std::printf(", engine share of the frame = %.3f\n", (Frame - Floor) / Frame);
        }
    }

private:
    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!OpenOffscreen(800, 600)) {
        std::fprintf(stderr, "no OSMesa context\n");
        return 1;
    }
    // The pictures must be registered before InitRenderer, which loads its textures from them.
    FakeWin32::Reset();
    if (!FakeWin32::AddFileFromDisk("chrome.bmp", PicturePath("chrome.bmp")) ||
        !FakeWin32::AddFileFromDisk("background.bmp", PicturePath("background.bmp"))) {
        std::fprintf(stderr, "the generated pictures are missing from %s\n", GLIMMERAX_PICTURE_DIR);
        return 1;
    }
    ResizeViewport(800, 600);
    InitRenderer();
    // Comes after InitRenderer, since decoding glBindTexture needs the real texture names.
    if (!LoadStream(25) || !LoadStream(50)) return 1;
    benchmark::AddCustomContext("GL renderer", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // A first frame, so the state the replay starts from is a frame's.
    ElapsedTime = BenchFrameTime;
    DrawFrame();
    glFinish();

    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    CloseOffscreen();
    return 0;
}
