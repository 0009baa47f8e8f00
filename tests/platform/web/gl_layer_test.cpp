// The browser's GL 1.1 + GLU layer, natively: its fixed-function maths and
// primitive assembly against GL's own definitions, with a recording
// backend in place of WebGL.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/web/gl_layer.h"

namespace {

// One GlBackendDraw call as the layer made it. The vertices are copied into the vector, so a test
// can read them after the layer has gone on to other batches.
struct RecordedBatch {
    bool Lines;
    GlLayerTexturing Texturing;
    std::vector<GlLayerVertex> Vertices;
};

// One GlBackendTexImage call. Rgb is tightly packed, so the pixel at a given row and column starts
// at byte (Row * Width + Column) * 3.
struct RecordedLevel {
    int32_t Level, Width, Height;
    std::vector<uint8_t> Rgb;
};

// The backend hooks are free functions without a context argument, so what they record has to live
// at file scope. It outlasts a single test and must be cleared before each one.
std::vector<RecordedBatch> Batches;
std::vector<RecordedLevel> Levels;
bool BackendAttached;

class GlLayer : public ::testing::Test {
protected:
    // Detaching first drops whatever state an earlier test left in the layer. The tests count on
    // GL's defaults from here: most never load a matrix and treat the vertices they pass as eye
    // and clip coordinates.
    void SetUp() override
    {
        GlLayerDetach();
        Batches.clear();
        Levels.clear();
        ASSERT_TRUE(GlLayerAttach());
    }
    void TearDown() override { GlLayerDetach(); }
};

// The tolerance grows with the expected value: 1e-5 around 0, 3.5e-5 around 2.5. The layer's
// output is float while the expectation is worked out in double.
void Expect4(const float* Got, double x, double y, double z, double w)
{
    const double Want[4] = {x, y, z, w};
    for (int k = 0; k < 4; k++) EXPECT_NEAR(Got[k], Want[k], 1e-5 * (1.0 + std::fabs(Want[k]))) << "component " << k;
}

// GL's sphere map for an eye-space position and unit normal.
void SphereMapOf(const double u0[3], const double n[3], double& s, double& t)
{
    // The viewing ray u is reflected about n, and m scales the reflection into the map. For
    // position (0, 0, -2) and normal (0, 0, 1), u is (0, 0, -1), r is (0, 0, 1) and m is 4, so s
    // and t are both 0.5. The position must not be the origin, and n must already have unit
    // length.
    const double Length = std::sqrt(u0[0] * u0[0] + u0[1] * u0[1] + u0[2] * u0[2]);
    const double u[3] = {u0[0] / Length, u0[1] / Length, u0[2] / Length};
    const double Dot = n[0] * u[0] + n[1] * u[1] + n[2] * u[2];
    const double r[3] = {u[0] - 2 * n[0] * Dot, u[1] - 2 * n[1] * Dot, u[2] - 2 * n[2] * Dot};
    const double m = 2 * std::sqrt(r[0] * r[0] + r[1] * r[1] + (r[2] + 1) * (r[2] + 1));
    s = r[0] / m + 0.5;
    t = r[1] / m + 0.5;
}

// Sends the same point three times, because a lone vertex completes no triangle and would give no
// batch. The result has no area, yet the tests expect it to be recorded, and they read its first
// vertex.
void OneVertex(float x, float y, float z)
{
    const float V[3] = {x, y, z};
    glBegin(GL_TRIANGLES);
    glVertex3fv(V);
    glVertex3fv(V);
    glVertex3fv(V);
    glEnd();
}

}  // namespace

// These hooks stand outside the unnamed namespace because the layer, compiled separately, has to
// link to them.
bool GlBackendAttach() { return BackendAttached = true; }
void GlBackendDetach() { BackendAttached = false; }
void GlBackendDraw(const GlLayerBatch& Batch)
{
    Batches.push_back({Batch.Lines, Batch.Texturing, std::vector<GlLayerVertex>(Batch.Vertices, Batch.Vertices + Batch.Count)});
}
void GlBackendSetCapability(GLenum, bool) {}
void GlBackendTexImage(int32_t Level, int32_t Width, int32_t Height, const uint8_t* Rgb)
{
    // Width is widened to size_t before the multiplication, so the whole byte count is worked out
    // in that type.
    Levels.push_back({Level, Width, Height, std::vector<uint8_t>(Rgb, Rgb + static_cast<size_t>(Width) * Height * 3)});
}

// The program's projection and camera: gluPerspective(45, 4/3, 1, 100),
// then 2.5 units back and a quarter turn about the line of sight.
TEST_F(GlLayer, VerticesReachClipSpaceThroughTheProgramsMatrices)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 800.0 / 600.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -2.5f);
    // The rotation is issued last but acts on the vertices first: (1, 0, 0) turns to (0, 1, 0) and
    // only then moves back to z = -2.5.
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    glVertex3d(1.0, 0.0, 0.0);
    glVertex3d(0.0, 1.0, 0.0);
    glVertex3d(0.0, 0.0, 1.0);
    glEnd();
    ASSERT_EQ(Batches.size(), 1u);
    // The entries of the gluPerspective matrix: f is the cotangent of half the 45 degree angle, A
    // is (far + near) / (near - far) and B is 2 * far * near / (near - far). Clip z is then A * z
    // + B and clip w is -z, so the third vertex, at eye z = -1.5, gets w = 1.5.
    const double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
    const double A = -101.0 / 99.0, B = -200.0 / 99.0;
    const std::vector<GlLayerVertex>& V = Batches[0].Vertices;
    ASSERT_EQ(V.size(), 3u);
    // The turn takes x to y and y to -x.
    Expect4(V[0].Clip, 0.0, f, A * -2.5 + B, 2.5);
    Expect4(V[1].Clip, -f / (4.0 / 3.0), 0.0, A * -2.5 + B, 2.5);
    Expect4(V[2].Clip, 0.0, 0.0, A * -1.5 + B, 1.5);
}

TEST_F(GlLayer, QuadsBecomeTwoTrianglesWithTheirOwnCoordinatesAndTheCurrentColour)
{
    glColor3f(0.25f, 0.5f, 2.0f);  // out of range: clamped, as GL does
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    const double Corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& C : Corners) {
        glTexCoord2d(C[0], C[1]);
        glVertex3d(C[0], C[1], 0.0);
    }
    glEnd();
    ASSERT_EQ(Batches.size(), 1u);
    EXPECT_FALSE(Batches[0].Lines);
    EXPECT_EQ(Batches[0].Texturing, GlLayerTexturing::Modulate);
    // Both triangles start at corner 0 and share the diagonal from 0 to 2, which keeps the quad's
    // winding in each.
    const int Order[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(Batches[0].Vertices.size(), 6u);
    for (int k = 0; k < 6; k++) {
        const GlLayerVertex& V = Batches[0].Vertices[k];
        EXPECT_EQ(V.TexCoord[0], Corners[Order[k]][0]) << k;
        EXPECT_EQ(V.TexCoord[1], Corners[Order[k]][1]) << k;
        EXPECT_EQ(V.Color[0], 0.25f);
        EXPECT_EQ(V.Color[2], 1.0f);
    }
    // The colour outlives the batch: the next one starts with it.
    glDisable(GL_TEXTURE_2D);
    OneVertex(0, 0, 0);
    EXPECT_EQ(Batches[1].Texturing, GlLayerTexturing::Off);
    EXPECT_EQ(Batches[1].Vertices[0].Color[1], 0.5f);
}

TEST_F(GlLayer, LineModeDrawsEachPolygonsOwnEdges)
{
    // Both faces are set, so the outcome does not hinge on the quad's winding.
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_LINE);
    glBegin(GL_QUADS);
    glVertex3d(-0.5, -0.5, 0.0);
    glVertex3d(0.5, -0.5, 0.0);
    glVertex3d(0.5, 0.5, 0.0);
    glVertex3d(-0.5, 0.5, 0.0);
    glEnd();
    ASSERT_EQ(Batches.size(), 1u);
    EXPECT_TRUE(Batches[0].Lines);
    ASSERT_EQ(Batches[0].Vertices.size(), 8u);  // four edges, no diagonal
    for (int Edge = 0; Edge < 4; Edge++) {
        const GlLayerVertex& From = Batches[0].Vertices[Edge * 2];
        const GlLayerVertex& To = Batches[0].Vertices[Edge * 2 + 1];
        // Each edge joins neighbours: one coordinate stays.
        EXPECT_TRUE(From.Clip[0] == To.Clip[0] || From.Clip[1] == To.Clip[1]) << Edge;
    }
    glPolygonMode(GL_FRONT, GL_FILL);
    glPolygonMode(GL_BACK, GL_FILL);
    OneVertex(0, 0, 0);
    EXPECT_FALSE(Batches[1].Lines);
}

TEST_F(GlLayer, TheModeFollowsWhichFaceIsShown)
{
    // Only the back face changes; the front keeps the default GL_FILL.
    glPolygonMode(GL_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
    glVertex3d(0, 0, 0), glVertex3d(0.5, 0, 0), glVertex3d(0, 0.5, 0);  // counter-clockwise: front
    glVertex3d(0, 0, 0), glVertex3d(0, 0.5, 0), glVertex3d(0.5, 0, 0);  // clockwise: back
    glEnd();
    // A batch carries a single Lines flag, so one glBegin and glEnd pair with mixed faces has to
    // come out as two batches. The filled triangle gives 3 vertices, the outlined one 3 edges of 2
    // vertices each.
    ASSERT_EQ(Batches.size(), 2u);
    EXPECT_FALSE(Batches[0].Lines);
    EXPECT_EQ(Batches[0].Vertices.size(), 3u);
    EXPECT_TRUE(Batches[1].Lines);
    EXPECT_EQ(Batches[1].Vertices.size(), 6u);
}

TEST_F(GlLayer, FlatShadingGivesEachTriangleItsLastVertexsColour)
{
    glShadeModel(GL_FLAT);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0), glVertex3d(0, 0, 0);
    glColor3f(0, 1, 0), glVertex3d(1, 0, 0);
    glColor3f(0, 0, 1), glVertex3d(0, 1, 0);
    glEnd();
    // The last vertex is blue, so every vertex must show red 0 and blue 1. at() throws if no batch
    // was recorded, where operator[] would read past the end.
    for (const GlLayerVertex& V : Batches.at(0).Vertices) {
        EXPECT_EQ(V.Color[0], 0.0f);
        EXPECT_EQ(V.Color[2], 1.0f);
    }
    glShadeModel(GL_SMOOTH);
    OneVertex(0, 0, 0);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0), glVertex3d(0, 0, 0);
    glColor3f(0, 1, 0), glVertex3d(1, 0, 0);
    glColor3f(0, 0, 1), glVertex3d(0, 1, 0);
    glEnd();
    // Batch 0 is the flat triangle and batch 1 comes from OneVertex, so the smooth one is batch 2.
    // Its first vertex keeps its own red.
    EXPECT_EQ(Batches.at(2).Vertices[0].Color[0], 1.0f);
}

TEST_F(GlLayer, AnUnfinishedPolygonIsDropped)
{
    glBegin(GL_TRIANGLES);
    // Five vertices make one triangle and leave two over. Taking y as k * k keeps the points off a
    // common line.
    for (int k = 0; k < 5; k++) glVertex3d(k, k * k, 0);
    glEnd();
    ASSERT_EQ(Batches.size(), 1u);
    EXPECT_EQ(Batches[0].Vertices.size(), 3u);
}

// s and t from the eye-space position and normal, the normal through the
// modelview's inverse and, under GL_NORMALIZE, to unit length.
TEST_F(GlLayer, SphereMapCoordinatesAreGLs)
{
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    struct Case {
        bool Normalize;
        float Normal[3];
        double Position[3];
    };
    // The second and third cases must agree: a normal of length 2 under GL_NORMALIZE acts like the
    // unit normal without it. Both give s of about 0.691 and t of 0.5. The last case is skewed on
    // all axes, so a swapped or negated component shows.
    const Case Cases[] = {
        {true, {0, 0, 1}, {0, 0, -2}},
        {true, {0, 0, 2}, {1, 0, -1}},
        {false, {0, 0, 1}, {1, 0, -1}},
        {true, {0.3f, -0.4f, 2.0f}, {0.2, 0.7, -3.0}},
    };
    for (const Case& C : Cases) {
        // Set both ways on each pass, since the capability stays as the previous case left it.
        if (C.Normalize) glEnable(GL_NORMALIZE); else glDisable(GL_NORMALIZE);
        glNormal3fv(C.Normal);
        OneVertex(static_cast<float>(C.Position[0]), static_cast<float>(C.Position[1]), static_cast<float>(C.Position[2]));
        // The expectation always uses the unit normal. In the case without GL_NORMALIZE the normal
        // has length 1 already, so the division changes nothing.
        const double Length = std::sqrt(C.Normal[0] * C.Normal[0] + C.Normal[1] * C.Normal[1] + C.Normal[2] * C.Normal[2]);
        const double n[3] = {C.Normal[0] / Length, C.Normal[1] / Length, C.Normal[2] / Length};
        double s, t;
        SphereMapOf(C.Position, n, s, t);
        const GlLayerVertex& V = Batches.back().Vertices[0];
        EXPECT_NEAR(V.TexCoord[0], s, 1e-6);
        EXPECT_NEAR(V.TexCoord[1], t, 1e-6);
    }
    // Straight on, the centre of the map.
    EXPECT_NEAR(Batches[0].Vertices[0].TexCoord[0], 0.5, 1e-7);
    EXPECT_NEAR(Batches[0].Vertices[0].TexCoord[1], 0.5, 1e-7);
    // A normal twice as long, left as it is, reflects elsewhere.
    glDisable(GL_NORMALIZE);
    const float Long[3] = {0, 0, 2};
    glNormal3fv(Long);
    OneVertex(1, 0, -1);
    // Batches[1] is the second case, with the same normal and position but normalized.
    // Unnormalized, s falls from about 0.691 to about 0.559, a gap of 0.13.
    EXPECT_GT(std::fabs(Batches.back().Vertices[0].TexCoord[0] - Batches[1].Vertices[0].TexCoord[0]), 0.1);

    // A turned modelview turns the normal with it.
    glEnable(GL_NORMALIZE);
    const float Up[3] = {0, 1, 0};
    glNormal3fv(Up);
    OneVertex(0.5f, 0.5f, -2.0f);
    // Copied, not referenced: the next OneVertex appends to Batches, which may move its elements.
    const GlLayerVertex Plain = Batches.back().Vertices[0];
    // The turn takes (x, y) to (-y, x), so (0.5, -0.5) lands on (0.5, 0.5) and the normal (1, 0,
    // 0) on (0, 1, 0), matching the unturned draw.
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    const float Right[3] = {1, 0, 0};
    glNormal3fv(Right);
    OneVertex(0.5f, -0.5f, -2.0f);  // the same eye position after the turn
    EXPECT_NEAR(Batches.back().Vertices[0].TexCoord[0], Plain.TexCoord[0], 1e-6);
    EXPECT_NEAR(Batches.back().Vertices[0].TexCoord[1], Plain.TexCoord[1], 1e-6);

    // Generation off: the explicit coordinates.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glTexCoord2d(0.25, 0.75);
    OneVertex(0, 0, -1);
    EXPECT_EQ(Batches.back().Vertices[0].TexCoord[0], 0.25f);
    EXPECT_EQ(Batches.back().Vertices[0].TexCoord[1], 0.75f);
}

TEST_F(GlLayer, TextureEnvironmentModes)
{
    // With texturing disabled each batch would report Off, whatever the environment mode.
    glEnable(GL_TEXTURE_2D);
    const struct {
        GLint Mode;
        GlLayerTexturing Want;
    } Modes[] = {{GL_MODULATE, GlLayerTexturing::Modulate}, {GL_REPLACE, GlLayerTexturing::Replace},
                 {GL_DECAL, GlLayerTexturing::Decal}};
    for (const auto& M : Modes) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, M.Mode);
        OneVertex(0, 0, 0);
        EXPECT_EQ(Batches.back().Texturing, M.Want);
    }
}

TEST(GlLayerMipmaps, SidesGoToTheNearestPowerOfTwo)
{
    // Halfway sizes go up: 3 to 4, 6 to 8, 384 to 512. Others go to the closer side, so 5 drops to
    // 4 and 640 to 512.
    const int32_t Cases[][2] = {{1, 1}, {2, 2}, {3, 4}, {5, 4}, {6, 8}, {7, 8}, {12, 16},
                                {256, 256}, {384, 512}, {640, 512}, {768, 1024}, {1000, 1024}};
    for (const auto& C : Cases) EXPECT_EQ(GlLayerMipmapSide(C[0], 4096), C[1]) << C[0];
    // The second argument caps the result: 5000 is nearest to 4096, but the limit is 2048.
    EXPECT_EQ(GlLayerMipmapSide(5000, 2048), 2048);
}

TEST_F(GlLayer, Build2DMipmapsMakesEveryLevelDownToOnePixel)
{
    // The backdrop's size: 512 x 384, one colour with a lighter row band.
    std::vector<uint8_t> Picture(512 * 384 * 3);
    for (size_t Row = 0; Row < 384; Row++) {
        for (size_t Byte = 0; Byte < 512 * 3; Byte++) Picture[Row * 512 * 3 + Byte] = Row < 192 ? 40 : 200;
    }
    EXPECT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 512, 384, GL_RGB, GL_UNSIGNED_BYTE, Picture.data()), 0);
    // The height of 384 becomes 512, and halving 512 down to 1 takes ten levels, 0 to 9.
    ASSERT_EQ(Levels.size(), 10u);
    for (size_t Level = 0; Level < Levels.size(); Level++) {
        EXPECT_EQ(Levels[Level].Level, static_cast<int32_t>(Level));
        EXPECT_EQ(Levels[Level].Width, 512 >> Level);
        EXPECT_EQ(Levels[Level].Height, 512 >> Level);
    }
    // Rows stretched by 4/3: the bands keep their colours and their place.
    const RecordedLevel& Top = Levels[0];
    // The bands meet at source row 192, which lands on row 192 * 4 / 3 = 256, so row 255 is the
    // last dark one. The fourth check reads the final byte of the image.
    EXPECT_EQ(Top.Rgb[0], 40);
    EXPECT_EQ(Top.Rgb[(255 * 512) * 3], 40);
    EXPECT_EQ(Top.Rgb[(256 * 512) * 3], 200);
    EXPECT_EQ(Top.Rgb[(511 * 512 + 511) * 3 + 2], 200);
    // The last level is the mean of the two halves.
    EXPECT_EQ(Levels.back().Rgb[0], 120);
}

TEST_F(GlLayer, Build2DMipmapsReadsRowsPaddedToFourBytes)
{
    // 3 x 2: rows of 9 bytes, padded to 12, the padding full of 255.
    uint8_t Picture[24];
    // A reader that stepped 9 bytes per row would start the second row inside the padding, and the
    // 255s would show up in the result.
    for (int k = 0; k < 24; k++) Picture[k] = (k % 12) < 9 ? 10 : 255;
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 3, 2, GL_RGB, GL_UNSIGNED_BYTE, Picture);
    ASSERT_FALSE(Levels.empty());
    EXPECT_EQ(Levels[0].Width, 4);
    EXPECT_EQ(Levels[0].Height, 2);
    for (uint8_t Byte : Levels[0].Rgb) EXPECT_EQ(Byte, 10);
}

TEST_F(GlLayer, Build2DMipmapsRefusesAnEmptyPicture)
{
    // A real buffer is passed, so the refusal can only come from the zero width.
    uint8_t Pixel[4] = {};
    EXPECT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 0, 5, GL_RGB, GL_UNSIGNED_BYTE, Pixel), GLU_INVALID_VALUE);
    EXPECT_TRUE(Levels.empty());
}

// A plain TEST, because the fixture would attach the layer. Batches is cleared by hand, since
// earlier tests may have filled it.
TEST(GlLayerDetached, DrawsNothingWithoutAContext)
{
    GlLayerDetach();
    Batches.clear();
    OneVertex(0, 0, 0);
    EXPECT_TRUE(Batches.empty());
}
