// One frame: the backdrop, then the turning chrome surface in one triangle batch.

#include "render/frame.h"

#include "common/shared_state.h"
#include "iso/blob_field.h"
#include "iso/sweep.h"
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

    // The whole surface is one triangle batch: every active cube, i
    // outermost, k innermost, emitted as PolygonizeCube would (cubes the
    // surface misses make no call and are passed over). The sweep brings the
    // field and normals up to date inside the batch, plane by plane as the
    // cubes need them; that makes no GL call, so the calls are those of the
    // field first and the cubes after.
    glBindTexture(GL_TEXTURE_2D, ChromeTexture);
    glBegin(GL_TRIANGLES);
    SweepLattice();
    glEnd();
}
