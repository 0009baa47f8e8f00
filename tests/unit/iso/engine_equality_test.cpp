#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "iso/blob_field.h"
#include "iso/kernel_set.h"
#include "iso/lattice.h"
#include "iso/polygonizer.h"
#include "iso/sweep.h"
#include "platform/gl.h"
#include "tests/reference/reference_engine.h"
#include "tests/support/gl_recorder.h"

namespace {

struct Look {
    bool EnvironmentMapping;
    bool SmoothShading;
    const char* Name;
};

void PrintTo(const Look& L, std::ostream* Out) { *Out << L.Name; }

const Look Looks[] = {
    {true, true, "chrome"},
    {false, true, "smooth colour"},
    {false, false, "flat colour"},
};

// A spread of clock values: the start, small steps, a quarter turn, times at
// which lattice points sit exactly on IsoLevel (found by search: 29016 and
// 46911 at size 25, 259 and 1294 at 50, 245390 at 5), and the far ends of the
// 32-bit clock. At time 0 a lattice point of size 50 sits on a blob centre.
const int32_t Times[] = {
    0, 1, 2, 16, 33, 100, 259, 599, 1000, 1294, 2700, 5000, 29016, 46911, 123456,
    245390, 1000000, 16777216, 123456789, 2147483647, -1, -600, -2147483647 - 1,
};

struct Stream {
    uint64_t Hash;
    uint64_t Count;
};

Stream HashReference(const ReferenceSettings& S)
{
    GlRecorder::Reset(GlRecorderMode::Hash);
    RunReferenceFrame(S);
    return {GlRecorder::Hash(), GlRecorder::CallCount()};
}

Stream HashProgram(const ReferenceSettings& S, void (*Frame)(const ReferenceSettings&))
{
    GlRecorder::Reset(GlRecorderMode::Hash);
    Frame(S);
    return {GlRecorder::Hash(), GlRecorder::CallCount()};
}

// Both frames again in Log mode, reporting the first call that differs.
// Rerunning a frame changes nothing: every value it writes comes out the same.
void ExpectSameCalls(const ReferenceSettings& S)
{
    GlRecorder::Reset(GlRecorderMode::Log);
    RunReferenceFrame(S);
    const std::vector<GlCall> Reference = GlRecorder::Calls();
    GlRecorder::Reset(GlRecorderMode::Log);
    RunProgramFrame(S);
    const std::vector<GlCall>& Program = GlRecorder::Calls();
    ASSERT_EQ(Program.size(), Reference.size());
    for (size_t n = 0; n < Reference.size(); n++) {
        ASSERT_TRUE(Program[n] == Reference[n]) << "call " << n << ": program " << GlRecorder::ToText(Program[n])
                                                << ", reference " << GlRecorder::ToText(Reference[n]);
    }
}

class EngineEquality : public ::testing::TestWithParam<Look> {
protected:
    void SetUp() override
    {
        ResetReferenceEngine();
        ResetProgramEngine();
    }
};

}  // namespace

// Sizes go up and back down, so boundary normals left from a finer lattice
// are part of what must agree.
TEST_P(EngineEquality, SameCallsAsTheReference)
{
    const Look L = GetParam();
    for (int32_t N : {5, 25, 50, 25, 5}) {
        for (int32_t t : Times) {
            const ReferenceSettings S{N, t, L.EnvironmentMapping, L.SmoothShading};
            const Stream Reference = HashReference(S);
            // Every frame has at least its batch; most have far more.
            ASSERT_GE(Reference.Count, 2u);
            // The lattice walk, and PolygonizeCube called on every cube.
            const Stream Walk = HashProgram(S, RunProgramFrame);
            const Stream EveryCube = HashProgram(S, RunProgramFrameEveryCube);
            EXPECT_EQ(EveryCube.Hash, Reference.Hash) << "every cube, size " << N << ", time " << t;
            // The one-pass sweep DrawFrame runs.
            const Stream Sweep = HashProgram(S, RunProgramSweepFrame);
            EXPECT_EQ(Sweep.Hash, Reference.Hash) << "sweep, size " << N << ", time " << t;
            EXPECT_EQ(Sweep.Count, Reference.Count) << "sweep, size " << N << ", time " << t;
            // And on each narrower kernel set, as on a processor without the widest.
            for (int Set = KernelsSse2; Set < BestKernels(); Set++) {
                EngineKernels = static_cast<KernelSet>(Set);
                const Stream Narrower = HashProgram(S, RunProgramSweepFrame);
                EngineKernels = BestKernels();
                EXPECT_EQ(Narrower.Hash, Reference.Hash)
                    << "sweep on " << KernelSetName(static_cast<KernelSet>(Set)) << ", size " << N << ", time " << t;
            }
            if (Walk.Hash != Reference.Hash || Walk.Count != Reference.Count) {
                ADD_FAILURE() << "size " << N << ", time " << t << ": " << Walk.Count << " calls against "
                              << Reference.Count;
                ExpectSameCalls(S);
                return;
            }
        }
    }
}

TEST_P(EngineEquality, CallByCallAtEachSize)
{
    const Look L = GetParam();
    for (int32_t N : {5, 25, 50}) {
        for (int32_t t : {0, 2700, 29016}) {
            SCOPED_TRACE(testing::Message() << "size " << N << ", time " << t);
            ExpectSameCalls({N, t, L.EnvironmentMapping, L.SmoothShading});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, EngineEquality, ::testing::ValuesIn(Looks),
                         [](const ::testing::TestParamInfo<Look>& Info) {
                             return std::string(Info.param.EnvironmentMapping ? "Chrome"
                                                : Info.param.SmoothShading   ? "SmoothColour"
                                                                             : "FlatColour");
                         });

TEST(EngineFrame, APointAtABlobCentreIsInfiniteAndTheFrameCompletes)
{
    // At time 0 the third blob sits at (-0.4, 0, 0), which is exactly the
    // lattice point (15, 25, 25) at size 50.
    ResetProgramEngine();
    GlRecorder::Reset(GlRecorderMode::Log);
    RunProgramFrame({50, 0, true, true});
    EXPECT_EQ(Grid[15][25][25].Value, INFINITY);
    EXPECT_EQ(Grid[14][25][25].Normal.x, -INFINITY);
    EXPECT_EQ(Grid[16][25][25].Normal.x, INFINITY);
    const std::vector<GlCall>& Calls = GlRecorder::Calls();
    ASSERT_GT(Calls.size(), 1000u);
    EXPECT_EQ(Calls.back().Op, GlOp::glEnd);
}

TEST(EngineFrame, SomeLatticePointsLieExactlyOnTheLevel)
{
    // Keeps the equality spread honest: these times must still hit the level.
    struct Hit {
        int32_t Size, Time;
    };
    for (Hit H : {Hit{5, 245390}, Hit{25, 29016}, Hit{25, 46911}, Hit{50, 259}, Hit{50, 1294}}) {
        ResetProgramEngine();
        GlRecorder::Reset(GlRecorderMode::Off);
        RunProgramFrame({H.Size, H.Time, true, true});
        int OnLevel = 0;
        for (int i = 0; i <= H.Size; i++)
            for (int j = 0; j <= H.Size; j++)
                for (int k = 0; k <= H.Size; k++) OnLevel += Grid[i][j][k].Value == 1.0f;
        EXPECT_GT(OnLevel, 0) << "size " << H.Size << ", time " << H.Time;
    }
}

namespace {

// The whole of Grid's values and normals and BelowMask, as the bytes they are.
struct LatticeBytes {
    std::vector<unsigned char> Points;
    std::vector<unsigned char> Masks;
};

LatticeBytes TakeLattice()
{
    const unsigned char* P = reinterpret_cast<const unsigned char*>(Grid);
    const unsigned char* M = reinterpret_cast<const unsigned char*>(BelowMask);
    return {std::vector<unsigned char>(P, P + sizeof Grid), std::vector<unsigned char>(M, M + sizeof BelowMask)};
}

// The first point whose bytes differ, as "i, j, k", or "" when none does.
std::string FirstDifferentPoint(const LatticeBytes& A, const LatticeBytes& B)
{
    for (size_t n = 0; n < A.Points.size(); n++) {
        if (A.Points[n] != B.Points[n]) {
            const size_t Point = n / sizeof(GridPoint);
            constexpr size_t Row = MaxGridSize + 1;
            return std::to_string(Point / (Row * Row)) + ", " + std::to_string(Point / Row % Row) + ", " +
                   std::to_string(Point % Row);
        }
    }
    return "";
}

}  // namespace

// The sweep leaves every byte of the lattice as the three steps do, over
// sizes that go up and down (boundary normals left from a finer lattice
// must stay), points on the level, infinities, and blobs taken off the
// plane z = 0, where the k and GridSize - k mirror of the field no longer
// holds.
TEST(EngineSweep, LeavesTheLatticeAsTheStepsDo)
{
    const float BlobZ[] = {0.0f, 0.0f, 0.3f, -0.17f};
    ResetProgramEngine();
    int Frames = 0;
    for (int32_t N : {5, 6, 25, 50, 37, 12, 50, 5}) {
        for (int32_t t : {0, 259, 1294, 29016, 2147483647}) {
            for (float Z : BlobZ) {
                const ReferenceSettings S{N, t, true, true};
                GlRecorder::Reset(GlRecorderMode::Hash);
                RunProgramFrame(S);
                const uint64_t StepsHash = GlRecorder::Hash();
                // Again with the third blob moved off the plane, by hand.
                if (Z != 0.0f) {
                    Blobs[2].Z = Z;
                    EvaluateField();
                    ComputeNormals();
                    GlRecorder::Reset(GlRecorderMode::Hash);
                    glBegin(GL_TRIANGLES);
                    PolygonizeLattice();
                    glEnd();
                }
                const uint64_t Expected = Z != 0.0f ? GlRecorder::Hash() : StepsHash;
                const LatticeBytes Steps = TakeLattice();
                // The same frame through the sweep, from the lattice the
                // frame before left (the steps' frame rewrote every byte the
                // sweep writes, so the state is the same).
                GlRecorder::Reset(GlRecorderMode::Hash);
                glBegin(GL_TRIANGLES);
                SweepLattice();
                glEnd();
                const LatticeBytes Swept = TakeLattice();
                EXPECT_EQ(FirstDifferentPoint(Steps, Swept), "") << "size " << N << ", time " << t << ", z " << Z;
                EXPECT_TRUE(Steps.Masks == Swept.Masks) << "size " << N << ", time " << t << ", z " << Z;
                EXPECT_EQ(GlRecorder::Hash(), Expected) << "size " << N << ", time " << t << ", z " << Z;
                Frames++;
            }
        }
    }
    EXPECT_EQ(Frames, 8 * 5 * 4);
}
