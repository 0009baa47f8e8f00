// What the frame looks like: the backdrop and its extent, the chrome, the
// untextured look and the outlines. Each test leaves a PNG of its frames.

#include <algorithm>
#include <cstdio>

#include "platform/gl.h"
#include "tests/render/program_scene.h"

namespace {

using LookTest = ProgramScene;

constexpr double Pi = 3.14159265358979323846;
const double TanHalf = std::tan(22.5 * Pi / 180.0);

constexpr int KeyE = 0x45;
constexpr int KeyS = 0x53;
constexpr int KeyW = 0x57;

bool IsBackdrop(const FrameImage& F, int X, int Y)
{
    return std::fabs(F.DepthAt(X, Y) - BackdropDepth()) < 2.0 / 65535.0;
}

bool IsClear(const FrameImage& F, int X, int Y)
{
    const uint8_t* P = F.At(X, Y);
    return F.DepthAt(X, Y) == 1.0f && P[0] == 0 && P[1] == 0 && P[2] == 0 && P[3] == 0;
}

// The model-space point of the backdrop plane that a pixel centre shows.
void BackdropPoint(const FrameImage& F, int X, int Y, double& Mx, double& My)
{
    const double Aspect = static_cast<double>(F.Width) / F.Height;
    Mx = ((X + 0.5) / F.Width * 2.0 - 1.0) * 2.5 * TanHalf * Aspect;
    My = ((Y + 0.5) / F.Height * 2.0 - 1.0) * 2.5 * TanHalf;
}

TEST_F(LookTest, BackdropFillsTheHeightAndTheWidthUpToAboutOnePointFourFive)
{
    struct Case {
        int Width;
        bool SidesClear;
    };
    for (const Case C : {Case{800, false}, Case{860, false}, Case{1000, true}}) {
        SCOPED_TRACE(std::to_string(C.Width) + " x 600");
        ResizeWindow(C.Width, 600);
        const FrameImage F = DrawAt(0);
        // Where the quad's side edges x = -1.5 and x = 1.5 fall, in pixels.
        const double HalfWidth = 2.5 * TanHalf * C.Width / 600.0;
        const double LeftEdge = (1.0 - 1.5 / HalfWidth) * 0.5 * C.Width;
        size_t Wrong = 0;
        for (int Y = 0; Y < 600; Y++) {
            for (int X = 0; X < C.Width; X++) {
                const bool Outside = X + 0.5 < LeftEdge || X + 0.5 > C.Width - LeftEdge;
                if (Outside) {
                    Wrong += IsClear(F, X, Y) ? 0 : 1;
                } else if (std::fabs(X + 0.5 - LeftEdge) > 1.0 && std::fabs(X + 0.5 - (C.Width - LeftEdge)) > 1.0) {
                    // Backdrop, or the surface in front of it; nothing shows the clear colour.
                    Wrong += F.DepthAt(X, Y) <= BackdropDepth() + 2.0 / 65535.0 && F.At(X, Y)[3] == 255 ? 0 : 1;
                }
            }
        }
        EXPECT_EQ(Wrong, 0u);
        if (C.SidesClear) {
            EXPECT_GT(LeftEdge, 50.0);
            EXPECT_TRUE(IsClear(F, 0, 300));
            EXPECT_TRUE(IsClear(F, C.Width - 1, 300));
        } else {
            EXPECT_LT(LeftEdge, 0.0);
        }
        // The top and bottom rows are backdrop all along: it is taller than the view.
        EXPECT_TRUE(IsBackdrop(F, C.Width / 2, 0));
        EXPECT_TRUE(IsBackdrop(F, C.Width / 2, 599));
        if (C.Width == 1000) SaveArtifact(F, "wide-1000x600");
    }
}

TEST_F(LookTest, BackdropShowsTheWholeBackgroundPictureUpright)
{
    const FrameImage F = DrawAt(0);
    double Worst = 0.0, Total = 0.0;
    size_t Count = 0;
    for (int Y = 2; Y < 600; Y += 7) {
        for (int X = 2; X < 800; X += 7) {
            if (!IsBackdrop(F, X, Y)) continue;
            double Mx, My, Expected[3];
            BackdropPoint(F, X, Y, Mx, My);
            // s runs along x over the quad's 3.0, t along y over its 2.2.
            SamplePicture(Background, (Mx + 1.5) / 3.0, (My + 1.1) / 2.2, Expected);
            for (int C = 0; C < 3; C++) {
                const double E = std::fabs(F.At(X, Y)[C] - Expected[C]);
                Worst = std::max(Worst, E);
                Total += E;
            }
            Count++;
        }
    }
    std::printf("backdrop against the picture: %zu pixels, mean error %.2f, worst %.1f\n", Count, Total / (3 * Count),
                Worst);
    ASSERT_GT(Count, 5000u);
    EXPECT_LE(Worst, 3.0);
}

// The sphere-map coordinates GL derives for a unit eye-space normal N at a
// point seen along the unit ray U.
void SphereMap(const double N[3], const double U[3], double& S, double& T)
{
    const double D = N[0] * U[0] + N[1] * U[1] + N[2] * U[2];
    const double R[3] = {U[0] - 2.0 * N[0] * D, U[1] - 2.0 * N[1] * D, U[2] - 2.0 * N[2] * D};
    const double M = 2.0 * std::sqrt(R[0] * R[0] + R[1] * R[1] + (R[2] + 1.0) * (R[2] + 1.0));
    S = R[0] / M + 0.5;
    T = R[1] / M + 0.5;
}

struct ChromeFit {
    size_t Pixels = 0;
    double MeanError = 0.0;     // against the picture under the field's normals
    double OutwardError = 0.0;  // against the picture under true outward normals
};

// Compares the facing part of the surface with the chrome picture, sampled
// where sphere mapping of the oracle's normals lands.
ChromeFit FitChrome(const FrameImage& F, const BmpPicture& Chrome, int32_t Time)
{
    const OracleView View = {F.Width, F.Height, Time / 30.0};
    const OracleBlobs Blobs = OracleBlobsAt(Time);
    const std::vector<uint8_t> Mask = SurfaceMask(F);
    const double A = View.AngleDegrees * Pi / 180.0;
    ChromeFit Fit;
    for (int Y = 0; Y < F.Height; Y += 2) {
        for (int X = 0; X < F.Width; X += 2) {
            if (!Mask[static_cast<size_t>(Y) * F.Width + X]) continue;
            const OracleHit Hit = OracleCast(View, Blobs, X, Y);
            if (!Hit.Hit) continue;
            // The field's normal is built from neighbour differences with the
            // lower index first: x and y point down the field, and z (whose
            // index runs against it) up the field.
            const double G[3] = {-Hit.Gradient[0], -Hit.Gradient[1], Hit.Gradient[2]};
            const double Outward[3] = {-Hit.Gradient[0], -Hit.Gradient[1], -Hit.Gradient[2]};
            double N[3], O[3];
            auto ToEye = [A](const double M[3], double E[3]) {
                E[0] = std::cos(A) * M[0] - std::sin(A) * M[1];
                E[1] = std::sin(A) * M[0] + std::cos(A) * M[1];
                E[2] = M[2];
                const double L = std::sqrt(E[0] * E[0] + E[1] * E[1] + E[2] * E[2]);
                for (int C = 0; C < 3; C++) E[C] /= L;
            };
            ToEye(G, N);
            ToEye(Outward, O);
            // Facing the viewer: the surface looks back along the ray.
            if (std::fabs(N[0] * Hit.Ray[0] + N[1] * Hit.Ray[1] + N[2] * Hit.Ray[2]) < 0.9) continue;
            double S, T, Expected[3], OutS, OutT, OutExpected[3];
            SphereMap(N, Hit.Ray, S, T);
            SphereMap(O, Hit.Ray, OutS, OutT);
            SamplePicture(Chrome, S, T, Expected);
            SamplePicture(Chrome, OutS, OutT, OutExpected);
            for (int C = 0; C < 3; C++) {
                Fit.MeanError += std::fabs(F.At(X, Y)[C] - Expected[C]);
                Fit.OutwardError += std::fabs(F.At(X, Y)[C] - OutExpected[C]);
            }
            Fit.Pixels++;
        }
    }
    if (Fit.Pixels > 0) {
        Fit.MeanError /= 3.0 * Fit.Pixels;
        Fit.OutwardError /= 3.0 * Fit.Pixels;
    }
    return Fit;
}

TEST_F(LookTest, FacingSurfaceShowsTheChromePictureUnderSphereMapping)
{
    SetGridSize(50);
    for (int32_t Time : {0, 2700}) {
        SCOPED_TRACE("ElapsedTime " + std::to_string(Time));
        const FrameImage F = DrawAt(Time);
        const ChromeFit Fit = FitChrome(F, Chrome, Time);
        std::printf("chrome at %d: %zu facing pixels, mean error %.2f (true outward normals: %.2f)\n", Time,
                    Fit.Pixels, Fit.MeanError, Fit.OutwardError);
        ASSERT_GT(Fit.Pixels, 2000u);
        // Sphere mapping per vertex, interpolated, against per pixel here: sharp
        // features of the picture leave a few levels; a wrong map leaves ~100.
        EXPECT_LT(Fit.MeanError, 12.0);
        if (Time == 0) SaveArtifact(F, "chrome");
    }
}

TEST_F(LookTest, WithoutEnvironmentMappingTheSurfaceCarriesDistanceColours)
{
    SetGridSize(50);
    PressKey(KeyE);
    ASSERT_FALSE(EnvironmentMapping);
    DrawAt(0);
    // The backdrop takes the colour the last frame's surface left current.
    GLfloat Current[4];
    glGetFloatv(GL_CURRENT_COLOR, Current);
    const FrameImage F = DrawAt(0);
    SaveArtifact(F, "environment-off");

    const OracleView View = {800, 600, 0.0};
    const OracleBlobs Blobs = OracleBlobsAt(0);
    const std::vector<uint8_t> Mask = SurfaceMask(F);
    size_t Backdrop = 0, FlatBackdrop = 0, Surface = 0;
    double Error = 0.0, Blueness = 0.0, Darkest = 255.0;
    for (int Y = 0; Y < 600; Y += 2) {
        for (int X = 0; X < 800; X += 2) {
            const uint8_t* P = F.At(X, Y);
            if (IsBackdrop(F, X, Y)) {
                Backdrop++;
                bool Flat = true;
                for (int C = 0; C < 3; C++) Flat = Flat && std::fabs(P[C] - 255.0 * Current[C]) <= 1.0;
                FlatBackdrop += Flat ? 1 : 0;
                continue;
            }
            if (!Mask[static_cast<size_t>(Y) * 800 + X]) continue;
            const OracleHit Hit = OracleCast(View, Blobs, X, Y);
            if (!Hit.Hit) continue;
            // Distance from the lattice centre: grey d, blue d + 0.1.
            const double D = std::sqrt(Hit.Position[0] * Hit.Position[0] + Hit.Position[1] * Hit.Position[1] +
                                       Hit.Position[2] * Hit.Position[2]);
            const double Expected[3] = {std::min(D, 1.0), std::min(D, 1.0), std::min(D + 0.1, 1.0)};
            for (int C = 0; C < 3; C++) Error += std::fabs(P[C] - 255.0 * Expected[C]);
            Blueness += P[2] - P[0];
            Darkest = std::min<double>(Darkest, P[0]);
            Surface++;
        }
    }
    std::printf("environment off: backdrop %zu pixels (%zu flat), surface %zu pixels, mean error %.2f, "
                "blue above red %.1f, darkest red %.0f\n",
                Backdrop, FlatBackdrop, Surface, Error / (3 * Surface), Blueness / Surface, Darkest);
    ASSERT_GT(Surface, 5000u);
    EXPECT_EQ(FlatBackdrop, Backdrop) << "the backdrop is one untextured colour";
    EXPECT_LT(Error / (3 * Surface), 4.0);
    EXPECT_NEAR(Blueness / Surface, 25.5, 2.0);
    EXPECT_LT(Darkest, 128.0) << "near the centre the surface is dark";

    // Flat shading changes the colouring only a little; the picture is kept.
    PressKey(KeyS);
    SaveArtifact(DrawAt(0), "environment-off-flat");
    // E again brings the textures back, the backdrop's included.
    PressKey(KeyE);
    DrawAt(0);
    const FrameImage Back = DrawAt(0);
    EXPECT_LT(FitChrome(Back, Chrome, 0).MeanError, 12.0);
}

TEST_F(LookTest, WireframeDrawsOnlyOutlines)
{
    SetGridSize(50);
    const std::vector<uint8_t> Filled = SurfaceMask(DrawAt(0));
    PressKey(KeyW);
    ASSERT_TRUE(Wireframe);
    const FrameImage F = DrawAt(0);
    SaveArtifact(F, "wireframe");

    // The backdrop's outline lies outside an 800 x 600 view: what is drawn at
    // all is the surface's edges, inside its filled outline, with gaps.
    auto NearFilled = [&Filled](int X, int Y) {
        for (int Dy = -2; Dy <= 2; Dy++) {
            for (int Dx = -2; Dx <= 2; Dx++) {
                const int Px = X + Dx, Py = Y + Dy;
                if (Px >= 0 && Px < 800 && Py >= 0 && Py < 600 && Filled[static_cast<size_t>(Py) * 800 + Px]) return true;
            }
        }
        return false;
    };
    size_t Drawn = 0, Stray = 0, Inside = 0;
    for (int Y = 0; Y < 600; Y++) {
        for (int X = 0; X < 800; X++) {
            const bool Lit = !IsClear(F, X, Y);
            Inside += Filled[static_cast<size_t>(Y) * 800 + X];
            if (!Lit) continue;
            Drawn++;
            if (!NearFilled(X, Y)) Stray++;
        }
    }
    std::printf("wireframe: %zu pixels drawn, %zu outside the surface, filled surface %zu pixels\n", Drawn, Stray,
                Inside);
    EXPECT_EQ(Stray, 0u);
    EXPECT_GT(Drawn, Inside / 20);
    EXPECT_LT(Drawn, Inside * 8 / 10);

    // In a wide view the quad's left and right edges show as lines.
    ResizeWindow(1000, 600);
    const FrameImage Wide = DrawAt(0);
    SaveArtifact(Wide, "wireframe-wide");
    const double HalfWidth = 2.5 * TanHalf * 1000.0 / 600.0;
    const int Left = static_cast<int>((1.0 - 1.5 / HalfWidth) * 500.0);
    size_t LeftRows = 0, RightRows = 0;
    for (int Y = 0; Y < 600; Y++) {
        bool L = false, R = false;
        for (int D = -1; D <= 1; D++) {
            L = L || !IsClear(Wide, Left + D, Y);
            R = R || !IsClear(Wide, 999 - Left + D, Y);
        }
        LeftRows += L ? 1 : 0;
        RightRows += R ? 1 : 0;
    }
    EXPECT_EQ(LeftRows, 600u);
    EXPECT_EQ(RightRows, 600u);
    EXPECT_TRUE(IsClear(Wide, Left + 10, 300));
    EXPECT_TRUE(IsClear(Wide, Left - 10, 300));

    // W again: filled as before.
    PressKey(KeyW);
    ResizeWindow(800, 600);
    EXPECT_EQ(SurfaceMask(DrawAt(0)), Filled);
}

}  // namespace
