// The window side of the SDL layer on a real (virtual) X display: the
// window, its pixel format and GL context, and calls that fail as Windows
// reports it.

#include <gtest/gtest.h>

#include "platform/gl.h"
#include "tests/platform/sdl/sdl_host_fixture.h"

namespace {

TEST_F(SdlHost, WindowIsMadeHiddenAtTheRequestedClientSizeAndShownWithItsFirstSize)
{
    SDL_Window* Sdl = TheSdlSide.Window;
    ASSERT_NE(Sdl, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(Sdl) & SDL_WINDOW_HIDDEN, 0u);
    int Width = 0, Height = 0, X = -1, Y = -1;
    SDL_GetWindowSize(Sdl, &Width, &Height);
    SDL_GetWindowPosition(Sdl, &X, &Y);
    EXPECT_EQ(Width, 320);
    EXPECT_EQ(Height, 240);
    EXPECT_EQ(X, 0);
    EXPECT_EQ(Y, 0);
    EXPECT_STREQ(SDL_GetWindowTitle(Sdl), "Glimmerax by Tessevan");

    EXPECT_FALSE(ShowWindow(Window, SW_SHOW));  // was hidden
    EXPECT_NE(SDL_GetWindowFlags(Sdl) & SDL_WINDOW_SHOWN, 0u);
    ASSERT_EQ(Received.size(), 1u);  // sent during ShowWindow, not queued
    EXPECT_EQ(Received[0].message, UINT(WM_SIZE));
    EXPECT_EQ(Received[0].lParam, SizeParam(320, 240));
    EXPECT_TRUE(ShowWindow(Window, SW_SHOW));
    EXPECT_EQ(Received.size(), 1u);
    EXPECT_TRUE(SetForegroundWindow(Window));
    SetFocus(Window);

    EXPECT_TRUE(SetWindowTextA(Window, "Glimmerax by Tessevan   [114 FPS]     GridSize=25"));
    EXPECT_STREQ(SDL_GetWindowTitle(Sdl), "Glimmerax by Tessevan   [114 FPS]     GridSize=25");
}

// The format the program asks for, and a 16-bit one that makes the hidden
// window again with another visual.
class SdlHostFormat : public SdlHost, public ::testing::WithParamInterface<int> {};

TEST_P(SdlHostFormat, ContextIsCurrentOnlyWhenMadeSoAndDrawsImmediateMode)
{
    HDC Dc = GetDC(Window);
    ASSERT_NE(Dc, nullptr);
    PIXELFORMATDESCRIPTOR Pfd = ProgramFormat(static_cast<BYTE>(GetParam()));
    int Format = ChoosePixelFormat(Dc, &Pfd);
    ASSERT_NE(Format, 0);
    ASSERT_TRUE(SetPixelFormat(Dc, Format, &Pfd)) << SDL_GetError();
    EXPECT_EQ(GetDC(Window), Dc);
    EXPECT_STREQ(SDL_GetWindowTitle(TheSdlSide.Window), "Glimmerax by Tessevan");

    HGLRC Context = wglCreateContext(Dc);
    ASSERT_NE(Context, nullptr) << SDL_GetError();
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);  // WGL does not make it current
    ASSERT_TRUE(wglMakeCurrent(Dc, Context));

    GLint DepthBits = 0, RedBits = 0;
    GLboolean DoubleBuffer = GL_FALSE;
    glGetIntegerv(GL_DEPTH_BITS, &DepthBits);
    glGetIntegerv(GL_RED_BITS, &RedBits);
    glGetBooleanv(GL_DOUBLEBUFFER, &DoubleBuffer);
    EXPECT_GE(DepthBits, 16);
    EXPECT_GE(RedBits, GetParam() == 16 ? 5 : 8);
    EXPECT_EQ(DoubleBuffer, GL_TRUE);

    // One red triangle over the lower left half on blue, read back from the
    // back buffer before it is presented.
    glViewport(0, 0, 320, 240);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glFinish();
    unsigned char LowerLeft[4] = {}, UpperRight[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(40, 40, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, LowerLeft);
    glReadPixels(280, 200, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, UpperRight);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(LowerLeft[0], 255);
    EXPECT_EQ(LowerLeft[2], 0);
    EXPECT_EQ(UpperRight[0], 0);
    EXPECT_EQ(UpperRight[2], 255);
    EXPECT_TRUE(SwapBuffers(Dc));

    // A pixel format is set once per window.
    PIXELFORMATDESCRIPTOR Other = ProgramFormat(GetParam() == 16 ? 32 : 16);
    EXPECT_FALSE(SetPixelFormat(Dc, ChoosePixelFormat(Dc, &Other), &Other));
    EXPECT_TRUE(SetPixelFormat(Dc, Format, &Pfd));

    // Teardown in the program's order.
    EXPECT_TRUE(wglMakeCurrent(Dc, nullptr));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_TRUE(wglDeleteContext(Context));
    EXPECT_FALSE(wglDeleteContext(Context));
    EXPECT_EQ(ReleaseDC(Window, Dc), 1);
    EXPECT_TRUE(DestroyWindow(Window));
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0].message, UINT(WM_DESTROY));
    EXPECT_EQ(GetDC(Window), nullptr);
    EXPECT_FALSE(SwapBuffers(Dc));
}

INSTANTIATE_TEST_SUITE_P(ColorBits, SdlHostFormat, ::testing::Values(32, 16));

TEST_F(SdlHost, CallsFailAsWindowsReportsIt)
{
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExA(0, "OpenGL", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);  // one window per program
    WNDCLASSA Again = {};
    Again.lpfnWndProc = RecordingProc;
    Again.lpszClassName = "opengl";  // class names ignore case
    EXPECT_EQ(RegisterClassA(&Again), 0);
    EXPECT_FALSE(UnregisterClassA("OpenGL", nullptr));  // its window still exists
    EXPECT_FALSE(UnregisterClassA("NoSuchClass", nullptr));

    HDC Dc = GetDC(Window);
    EXPECT_EQ(GetDC(nullptr), nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, Dc), 0);
    PIXELFORMATDESCRIPTOR ColourIndex = ProgramFormat(32);
    ColourIndex.iPixelType = 1;  // PFD_TYPE_COLORINDEX
    EXPECT_EQ(ChoosePixelFormat(Dc, &ColourIndex), 0);
    EXPECT_FALSE(SetPixelFormat(Dc, 99, &ColourIndex));
    EXPECT_EQ(wglCreateContext(Dc), nullptr);  // no pixel format yet
    EXPECT_EQ(wglCreateContext(nullptr), nullptr);
    EXPECT_FALSE(wglDeleteContext(nullptr));
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));  // releasing nothing is fine
    EXPECT_FALSE(wglMakeCurrent(Dc, reinterpret_cast<HGLRC>(&Again)));
    EXPECT_FALSE(SwapBuffers(nullptr));
    EXPECT_EQ(SetTimer(nullptr, 1, 500, nullptr), UINT_PTR(0));
    EXPECT_FALSE(ShowWindow(nullptr, SW_SHOW));
    EXPECT_FALSE(SetWindowTextA(nullptr, "x"));
    EXPECT_FALSE(DestroyWindow(nullptr));

    DEVMODEA Mode = {};
    Mode.dmSize = sizeof(Mode);
    Mode.dmPelsWidth = 800;
    Mode.dmPelsHeight = 600;
    Mode.dmBitsPerPel = 32;
    Mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    EXPECT_EQ(ChangeDisplaySettingsA(&Mode, CDS_FULLSCREEN), DISP_CHANGE_FAILED);
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
}

}  // namespace
