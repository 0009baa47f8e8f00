// The OSMesa context the capture tool and the render tests draw into, and its read-back.

#include "tools/offscreen.h"

// The program's GL header first: it settles APIENTRY before Mesa's does.
#include "platform/gl.h"

#include <GL/osmesa.h>

namespace {

OSMesaContext Context = nullptr;
std::vector<uint8_t> Buffer;

}  // namespace

bool OpenOffscreen(int Width, int Height)
{
    CloseOffscreen();
    Context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (Context == nullptr) return false;
    return ResizeOffscreen(Width, Height);
}

bool ResizeOffscreen(int Width, int Height)
{
    if (Context == nullptr || Width <= 0 || Height <= 0) return false;
    GLint MaxWidth = 0, MaxHeight = 0;
    OSMesaGetIntegerv(OSMESA_MAX_WIDTH, &MaxWidth);
    OSMesaGetIntegerv(OSMESA_MAX_HEIGHT, &MaxHeight);
    if (MaxWidth > 0 && (Width > MaxWidth || Height > MaxHeight)) return false;
    // The buffer only grows: the context keeps drawing into it while bound.
    const size_t Size = static_cast<size_t>(Width) * Height * 4;
    if (Buffer.size() < Size) Buffer.assign(Size, 0);
    return OSMesaMakeCurrent(Context, Buffer.data(), GL_UNSIGNED_BYTE, Width, Height) == GL_TRUE;
}

void CloseOffscreen()
{
    if (Context != nullptr) OSMesaDestroyContext(Context);
    Context = nullptr;
}

FrameImage ReadFrame()
{
    glFinish();
    // The buffer's size, whatever viewport the program set.
    GLint W = 0, H = 0, Format = 0;
    void* Unused = nullptr;
    OSMesaGetColorBuffer(Context, &W, &H, &Format, &Unused);
    FrameImage Frame;
    Frame.Width = W;
    Frame.Height = H;
    Frame.Rgba.resize(static_cast<size_t>(W) * H * 4);
    Frame.Depth.resize(static_cast<size_t>(W) * H);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, Frame.Rgba.data());
    glReadPixels(0, 0, W, H, GL_DEPTH_COMPONENT, GL_FLOAT, Frame.Depth.data());
    return Frame;
}
