/*
 * Runs an isosurface frame in two ways, through a plain model and through the program's own
 * routines, both ending in GL calls. The model's frame flows from blobs to field values to normals
 * to triangles, all through RefGrid, which persists between frames. Its positions are valid only
 * for RefGridSize, and its boundary normals are not recomputed. The program side works by setting
 * the globals its routines read and then calling those routines in order. TriTable is not restated
 * in the model, so an error in that table would not show as a difference between the two.
 */
#include "tests/reference/reference_engine.h"

#include <cmath>
#include <cstring>

#include "common/shared_state.h"
#include "iso/blob_field.h"
#include "iso/lattice.h"
#include "iso/polygonizer.h"
#include "iso/sweep.h"
#include "iso/tables.h"
#include "platform/gl.h"

namespace {

// One lattice point. Normal holds raw field differences and is not of unit length.
struct RefPoint {
    float Position[3];
    float Normal[3];
    float Value;
};

struct RefBlob {
    float Radius, X, Y, Z;
};

// N cubes along an axis need N + 1 points, hence the extra element. GridSize must lie between 1
// and RefMax; nothing here checks it.
constexpr int RefMax = 50;
RefPoint RefGrid[RefMax + 1][RefMax + 1][RefMax + 1];
int RefGridSize = 0;  // the size the positions were laid out for
RefBlob RefBlobs[3];

// Corner slot offsets (di, dj, dk) from the cube's own point.
constexpr int SlotOffset[8][3] = {
    {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1},
    {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1},
};

// First and second corner slot of each edge.
constexpr int EdgeEnds[12][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
    {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7},
};

// Expressions are evaluated in double and rounded to float only where this is called. Moving a
// call can change the last bit of a result, and with it the GL stream.
float ToFloat(double Value) { return static_cast<float>(Value); }

void LayOutLattice(int N)
{
    for (int i = 0; i <= N; i++)
        for (int j = 0; j <= N; j++)
            for (int k = 0; k <= N; k++) {
                RefPoint& P = RefGrid[i][j][k];
                // Maps i from 0..N to -1..1: with N = 4, i = 1 gives -0.5. z runs the other way,
                // so k = 1 gives 0.5.
                P.Position[0] = ToFloat(static_cast<double>(2 * i) / N - 1.0);
                P.Position[1] = ToFloat(static_cast<double>(2 * j) / N - 1.0);
                P.Position[2] = ToFloat(1.0 - static_cast<double>(2 * k) / N);
            }
}

// Positions depend on Time alone, not on the previous frame. At 0, c is 0.15 and the first blob
// sits at (-0.45, -0.15).
void MoveBlobs(int32_t Time)
{
    const double t = Time;
    const float c = ToFloat(0.15 * std::cos(t / 600));
    const float Radii[3] = {0.3f, 0.22f, 0.25f};
    for (int b = 0; b < 3; b++) {
        RefBlobs[b].Radius = Radii[b];
        RefBlobs[b].Z = 0.0f;
    }
    RefBlobs[0].X = ToFloat(-0.3 * std::cos(t / 700) - c);
    RefBlobs[0].Y = ToFloat(0.3 * std::sin(t / 600) - c);
    RefBlobs[1].X = ToFloat(0.4 * std::sin(t / 400) + c);
    RefBlobs[1].Y = ToFloat(0.4 * std::cos(t / 400) - c);
    RefBlobs[2].X = ToFloat(-0.4 * std::cos(t / 400) - 0.2 * std::sin(t / 600));
    RefBlobs[2].Y = ToFloat(0.4 * std::sin(t / 500) - 0.2 * std::sin(t / 400));
}

void SampleField(int N)
{
    for (int i = 0; i <= N; i++)
        for (int j = 0; j <= N; j++)
            for (int k = 0; k <= N; k++) {
                RefPoint& P = RefGrid[i][j][k];
                float Value = 0.0f;
                for (const RefBlob& B : RefBlobs) {
                    const double x = static_cast<double>(P.Position[0]) - B.X;
                    const double y = static_cast<double>(P.Position[1]) - B.Y;
                    const double z = static_cast<double>(P.Position[2]) - B.Z;
                    const double Radius = B.Radius;
                    // Each blob adds its squared radius over the squared distance, so a blob alone
                    // contributes 1 at its own radius. The sum is rounded to float after each one,
                    // which makes the order of the blobs part of the result.
                    Value = ToFloat(Value + Radius * Radius / ((x * x + y * y) + z * z));
                }
                P.Value = Value;
            }
}

void FormNormals(int N)
{
    // Only interior points have neighbours on both sides. Boundary points keep their old normals,
    // even those from a larger grid. Lower index minus higher points down the field in x and y,
    // but up the field in z, because z falls as k grows.
    for (int i = 1; i < N; i++)
        for (int j = 1; j < N; j++)
            for (int k = 1; k < N; k++) {
                float* Normal = RefGrid[i][j][k].Normal;
                Normal[0] = ToFloat(static_cast<double>(RefGrid[i - 1][j][k].Value) - RefGrid[i + 1][j][k].Value);
                Normal[1] = ToFloat(static_cast<double>(RefGrid[i][j - 1][k].Value) - RefGrid[i][j + 1][k].Value);
                Normal[2] = ToFloat(static_cast<double>(RefGrid[i][j][k - 1].Value) - RefGrid[i][j][k + 1].Value);
            }
}

void Crossing(const RefPoint& A, const RefPoint& B, float* Position, float* Normal)
{
    // An end lying exactly on the level 1 is used unchanged, A before B. Equal values also take A,
    // since the interpolation would divide by zero.
    const RefPoint* Whole = nullptr;
    if (std::fabs(A.Value) == 1.0f) {
        Whole = &A;
    } else if (std::fabs(B.Value) == 1.0f) {
        Whole = &B;
    } else if (A.Value == B.Value) {
        Whole = &A;
    }
    if (Whole) {
        std::memcpy(Position, Whole->Position, sizeof Whole->Position);
        std::memcpy(Normal, Whole->Normal, sizeof Whole->Normal);
        return;
    }
    // The fraction of the way from A to B where the value reaches 1: for values 0.5 and 2.5 it is
    // 0.25. Mu is rounded to float before it is used, so swapping the ends can alter the last
    // bits.
    const double Mu = ToFloat((1.0 - A.Value) / (static_cast<double>(B.Value) - A.Value));
    for (int Axis = 0; Axis < 3; Axis++) {
        Position[Axis] = ToFloat(A.Position[Axis] + Mu * (static_cast<double>(B.Position[Axis]) - A.Position[Axis]));
        Normal[Axis] = ToFloat(A.Normal[Axis] + (static_cast<double>(B.Normal[Axis]) - A.Normal[Axis]) * Mu);
    }
}

void Shade(const float* Position)
{
    const double x = Position[0], y = Position[1], z = Position[2];
    const float Distance = ToFloat(std::sqrt((x * x + y * y) + z * z));
    // For (0.3, 0.4, 0) the colour is 0.5, 0.5, 0.6. Nothing is clamped here, and a corner of the
    // lattice exceeds 1.
    glColor3f(Distance, Distance, ToFloat(Distance + 0.1));
}

void Polygonize(int i, int j, int k, const ReferenceSettings& Settings)
{
    const RefPoint* Corner[8];
    int Index = 0;
    for (int s = 0; s < 8; s++) {
        Corner[s] = &RefGrid[i + SlotOffset[s][0]][j + SlotOffset[s][1]][k + SlotOffset[s][2]];
        // A set bit marks a corner outside the surface; a value of exactly 1 counts as inside.
        // Index 0 is therefore a cube wholly inside and 255 one wholly outside, and neither emits
        // a call.
        if (Corner[s]->Value < 1.0f) Index |= 1 << s;
    }
    if (Index == 0 || Index == 255) return;

    float Position[12][3];
    float Normal[12][3];
    for (int e = 0; e < 12; e++) {
        const int First = EdgeEnds[e][0];
        const int Second = EdgeEnds[e][1];
        // Only edges whose ends differ are filled in; the other entries stay uninitialized, so
        // TriTable may name cut edges only. With Index 1, just slot 0 is outside and edges 0, 3
        // and 8 are cut.
        const bool Cut = ((Index >> First) & 1) != ((Index >> Second) & 1);
        if (Cut) Crossing(*Corner[First], *Corner[Second], Position[e], Normal[e]);
    }

    glColor3f(1.0f, 1.0f, 1.0f);
    for (int t = 0; TriTable[Index][t] != -1; t += 3) {
        for (int v = 0; v < 3; v++) {
            const int e = TriTable[Index][t + v];
            if (Settings.EnvironmentMapping) {
                glNormal3fv(Normal[e]);
            } else if (v != 2 || Settings.SmoothShading) {
                Shade(Position[e]);
            }
            glVertex3fv(Position[e]);
        }
    }
}

}  // namespace

void ResetReferenceEngine()
{
    std::memset(RefGrid, 0, sizeof RefGrid);
    std::memset(RefBlobs, 0, sizeof RefBlobs);
    // The positions were just zeroed, so the size must stop matching, or the next frame would skip
    // LayOutLattice.
    RefGridSize = 0;
}

void RunReferenceFrame(const ReferenceSettings& Settings)
{
    const int N = Settings.GridSize;
    // Positions change only with the size, as in the program.
    if (N != RefGridSize) {
        LayOutLattice(N);
        RefGridSize = N;
    }
    // The order matters: the field needs the moved blobs, and the normals need every value. Cubes
    // share corners, so all normals must be ready before the first cube.
    MoveBlobs(Settings.ElapsedTime);
    SampleField(N);
    FormNormals(N);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < N; i++)
        for (int j = 0; j < N; j++)
            for (int k = 0; k < N; k++) Polygonize(i, j, k, Settings);
    glEnd();
}

void ResetProgramEngine()
{
    std::memset(Grid, 0, sizeof Grid);
    std::memset(Cubes, 0, sizeof Cubes);
    std::memset(Blobs, 0, sizeof Blobs);
    // No valid size equals 0, so the next frame rebuilds the zeroed lattice through
    // ProgramSettings.
    GridSize = 0;
}

namespace {

void ProgramSettings(const ReferenceSettings& Settings)
{
    if (GridSize != Settings.GridSize) {
        // Stored before the call, because BuildLattice takes no size argument.
        GridSize = Settings.GridSize;
        BuildLattice();
    }
    // What InitRenderer stores; AnimateBlobs then moves X and Y.
    std::memcpy(Blobs, InitialBlobs, sizeof Blobs);
    ElapsedTime = Settings.ElapsedTime;
    EnvironmentMapping = Settings.EnvironmentMapping;
    SmoothShading = Settings.SmoothShading;
}

void ProgramField(const ReferenceSettings& Settings)
{
    ProgramSettings(Settings);
    AnimateBlobs();
    EvaluateField();
    ComputeNormals();
}

}  // namespace

void RunProgramFrame(const ReferenceSettings& Settings)
{
    ProgramField(Settings);
    glBegin(GL_TRIANGLES);
    PolygonizeLattice();
    glEnd();
}

void RunProgramFrameEveryCube(const ReferenceSettings& Settings)
{
    ProgramField(Settings);
    glBegin(GL_TRIANGLES);
    // Visits all GridSize cubed cubes, including those the surface misses, in the same i, j, k
    // order as the model.
    for (int32_t i = 0; i < GridSize; i++)
        for (int32_t j = 0; j < GridSize; j++)
            for (int32_t k = 0; k < GridSize; k++) PolygonizeCube(Cubes[i][j][k]);
    glEnd();
}

void RunProgramSweepFrame(const ReferenceSettings& Settings)
{
    // Uses ProgramSettings, not ProgramField: EvaluateField and ComputeNormals are not called
    // here, and SweepLattice follows directly on AnimateBlobs.
    ProgramSettings(Settings);
    AnimateBlobs();
    glBegin(GL_TRIANGLES);
    SweepLattice();
    glEnd();
}
