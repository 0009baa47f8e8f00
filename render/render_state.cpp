// Render state: the one-time GL set-up, the projection and the option keys.

#include "render/render_state.h"

#include <cmath>

#include "common/shared_state.h"
#include "iso/blob_field.h"
#include "iso/lattice.h"
#include "platform/gl.h"
#include "texture/texture.h"

bool Wireframe = false;
bool WideView = false;
uint32_t ChromeTexture = 0;
uint32_t BackgroundTexture = 0;

namespace {

constexpr int32_t InitialGridSize = 25;

// Virtual-key codes of the option keys: letters are their capitals.
constexpr int KeyE = 'E';
constexpr int KeyS = 'S';
constexpr int KeyW = 'W';
constexpr int KeyPadMinus = VK_SUBTRACT;
constexpr int KeyPadPlus = VK_ADD;

// The set-up before the two textures are made, and after.
void BeginRendererSetUp()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
}

void FinishRendererSetUp()
{
    // Generation itself is switched per frame by DrawFrame.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    // The field's normals are not of unit length; GL rescales them.
    glEnable(GL_NORMALIZE);

    for (int B = 0; B < 3; B++) Blobs[B] = InitialBlobs[B];
    EnvironmentMapping = true;
    SmoothShading = true;
    Wireframe = false;
    GridSize = InitialGridSize;
    BuildLattice();
}

}  // namespace

void InitRenderer()
{
    BeginRendererSetUp();
    // A file that fails to load ends the process inside LoadTexture, so the
    // result carries nothing for us. The backdrop texture stays bound.
    LoadTexture("chrome.bmp", ChromeTexture);
    LoadTexture("background.bmp", BackgroundTexture);
    FinishRendererSetUp();
}

void InitRendererWithPictures(const Picture& Chrome, const Picture& Backdrop)
{
    BeginRendererSetUp();
    ChromeTexture = 0;
    MakePictureTexture(Chrome, ChromeTexture);
    BackgroundTexture = 0;
    MakePictureTexture(Backdrop, BackgroundTexture);
    FinishRendererSetUp();
}

void ShowPicture(PictureRole Role, const Picture& Source)
{
    MakePictureTexture(Source, Role == ChromePicture ? ChromeTexture : BackgroundTexture);
}

const char* ShowPictureFile(PictureRole Role, const char* FileName)
{
    Picture Read = {0, 0, nullptr};
    const char* Problem = ReadPictureFile(FileName, Read);
    if (Problem != nullptr) return Problem;
    ShowPicture(Role, Read);
    FreePicture(Read);
    return nullptr;
}

void FitViewport(int32_t Width, int32_t Height, double ViewDegrees)
{
    if (Height == 0) Height = 1;
    glViewport(0, 0, Width, Height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(ViewDegrees, static_cast<double>(Width) / static_cast<double>(Height), 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

double WideViewDegrees(int32_t Width, int32_t Height)
{
    // The backdrop is 3.0 x 2.2 units, 2.5 from the eye.
    const double BackdropHalfWidth = 1.5, BackdropDistance = 2.5;
    const double Pi = 3.14159265358979323846;
    const double Aspect = static_cast<double>(Width) / (Height == 0 ? 1 : Height);
    // A hair inside the edge, so rounding leaves no column of clear colour.
    const double WidestHalf = BackdropHalfWidth / BackdropDistance * 0.995;
    if (Aspect * std::tan(ProgramViewDegrees / 2 * Pi / 180) > WidestHalf) {
        return 2 * std::atan(WidestHalf / Aspect) * 180 / Pi;
    }
    return ProgramViewDegrees;
}

void ResizeViewport(int32_t Width, int32_t Height)
{
    FitViewport(Width, Height, WideView ? WideViewDegrees(Width, Height) : ProgramViewDegrees);
}

void HandleKeys()
{
    // Each key is cleared once it has acted, so one press acts once; held
    // keys come back through the keyboard's auto-repeat.
    if (Keys[KeyE]) {
        EnvironmentMapping = !EnvironmentMapping;
        if (EnvironmentMapping) {
            glEnable(GL_TEXTURE_2D);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        Keys[KeyE] = false;
    }
    if (Keys[KeyS]) {
        SmoothShading = !SmoothShading;
        Keys[KeyS] = false;
    }
    if (Keys[KeyW]) {
        GLenum Mode = Wireframe ? GL_FILL : GL_LINE;
        glPolygonMode(GL_FRONT, Mode);
        glPolygonMode(GL_BACK, Mode);
        Wireframe = !Wireframe;
        Keys[KeyW] = false;
    }
    // The lattice is rebuilt on every keypad press, even at a bound.
    if (Keys[KeyPadMinus]) {
        if (GridSize > MinGridSize) GridSize = GridSize - 1;
        BuildLattice();
        Keys[KeyPadMinus] = false;
    }
    if (Keys[KeyPadPlus]) {
        if (GridSize < MaxGridSize) GridSize = GridSize + 1;
        BuildLattice();
        Keys[KeyPadPlus] = false;
    }
}
