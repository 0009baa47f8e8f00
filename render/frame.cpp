#include "render/frame.h"

#include "common/shared_state.h"
#include "iso/blob_field.h"
#include "iso/lattice.h"
#include "iso/polygonizer.h"
#include "platform/gl.h"
#include "render/render_state.h"

namespace {

// The backdrop: a 3.0 x 2.2 quad in the model plane z = 0, wound
// counter-clockwise as seen from the camera, the whole texture once.
struct BackdropVertex {
    double S, T, X, Y, Z;
};

constexpr BackdropVertex Backdrop[4] = {
    {0.0, 0.0, -1.5, -1.1, 0.0},
    {1.0, 0.0, 1.5, -1.1, 0.0},
    {1.0, 1.0, 1.5, 1.1, 0.0},
    {0.0, 1.0, -1.5, 1.1, 0.0},
};

// Which active lattice points lie below the surface level, one byte each, so
// the walk over the cubes reads 51 x 51 bytes per row instead of chasing
// eight corner pointers for every cube.
uint8_t Below[MaxGridSize + 1][MaxGridSize + 1][MaxGridSize + 1];

void ClassifyPoints(int32_t N)
{
    for (int32_t I = 0; I <= N; I++) {
        for (int32_t J = 0; J <= N; J++) {
            const GridPoint* Row = Grid[I][J];
            uint8_t* Out = Below[I][J];
            for (int32_t K = 0; K <= N; K++) Out[K] = Row[K].Value < IsoLevel ? 1 : 0;
        }
    }
}

}  // namespace

void DrawFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -2.5f);

    // The backdrop goes in before the rotation, so it stands still on screen,
    // and with its own texture coordinates rather than generated ones.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glBindTexture(GL_TEXTURE_2D, BackgroundTexture);
    glBegin(GL_QUADS);
    for (const BackdropVertex& V : Backdrop) {
        glTexCoord2d(V.S, V.T);
        glVertex3d(V.X, V.Y, V.Z);
    }
    glEnd();

    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    // One degree every 30 ms, never reduced to a single turn.
    glRotatef(static_cast<float>(static_cast<double>(ElapsedTime) / 30.0), 0.0f, 0.0f, 1.0f);

    AnimateBlobs();
    EvaluateField();
    ComputeNormals();

    // The whole surface is one triangle batch over every active cube, i
    // outermost, k innermost. A cube whose eight corners lie on one side
    // (index 0 or 255) makes no call in PolygonizeCube, so the walk passes
    // it by from the point classes; the call stream is the same.
    glBindTexture(GL_TEXTURE_2D, ChromeTexture);
    glBegin(GL_TRIANGLES);
    const int32_t N = GridSize;
    ClassifyPoints(N);
    for (int32_t I = 0; I < N; I++) {
        for (int32_t J = 0; J < N; J++) {
            // Corner slots 0-7 as (i, j, k) offsets: 000 100 101 001 010 110 111 011.
            const uint8_t* B00 = Below[I][J];
            const uint8_t* B10 = Below[I + 1][J];
            const uint8_t* B01 = Below[I][J + 1];
            const uint8_t* B11 = Below[I + 1][J + 1];
            // Most columns of cubes along k lie wholly outside or inside
            // the blobs: nothing there changes side, so the whole column goes.
            unsigned Any = 0, All = 1;
            for (int32_t K = 0; K <= N; K++) {
                Any |= B00[K] | B10[K] | B01[K] | B11[K];
                All &= B00[K] & B10[K] & B01[K] & B11[K];
            }
            if (Any == 0 || All == 1) continue;
            for (int32_t K = 0; K < N; K++) {
                const int Index = B00[K] | B10[K] << 1 | B10[K + 1] << 2 | B00[K + 1] << 3 | B01[K] << 4 |
                                  B11[K] << 5 | B11[K + 1] << 6 | B01[K + 1] << 7;
                if (Index != 0 && Index != 255) PolygonizeCube(Cubes[I][J][K]);
            }
        }
    }
    glEnd();
}
