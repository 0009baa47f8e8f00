// Shared set-up of the shell's unit tests and the call lists they compare against.

#include "tests/unit/shell/shell_fixture.h"

#include <cstring>

#include "common/shared_state.h"
#include "shell/render_window.h"
#include "tests/support/bmp_file.h"
#include "tests/support/fake_win32_files.h"
#include "tests/support/gl_recorder.h"

// Puts the fake system, the GL recorder and the shell's globals back to a known start, so a test
// can also call it again between two program runs. The call lists are written in the fake's own
// log format and can be compared as whole vectors.
void ShellTest::SetUp()
{
    FakeWin32::Reset();
    GlRecorder::Reset(GlRecorderMode::Log);
    std::memset(Keys, 0, sizeof Keys);
    WindowHandle = nullptr;
    DeviceContext = nullptr;
    RenderContext = nullptr;
    FrameCount = 0;
    ElapsedTime = 0;
    FakeWin32::AddFile("chrome.bmp", SmallBmp());
    FakeWin32::AddFile("background.bmp", SmallBmp());
}

std::vector<std::string> WindowedCreationCalls()
{
    return {
        "GetModuleHandleA(NULL)",
        "LoadCursorA(NULL, 32512)",
        "RegisterClassA(OpenGL)",
        "CreateWindowExA(0x40100, OpenGL, Glimmerax by Tessevan, 0x6cf0000, 0, 0, 800, 600, NULL, NULL, Instance, NULL)",
        "GetDC(Window)",
        "ChoosePixelFormat(DC)",
        "SetPixelFormat(DC, 7)",
        "wglCreateContext(DC)",
        "wglMakeCurrent(DC, RC)",
    };
}

// Order matters here: the context is unbound before it is deleted, and the class goes last because
// Windows keeps a class while a window of it exists.
std::vector<std::string> FullTeardownCalls()
{
    return {
        "wglMakeCurrent(DC, NULL)",      "wglDeleteContext(RC)",
        "ReleaseDC(Window, DC)",         "DestroyWindow(Window)",
        "UnregisterClassA(OpenGL, Instance)",
    };
}

std::vector<std::string> BoxTexts()
{
    std::vector<std::string> Texts;
    // Gives, for example, "BMP Unit: Error reading header".
    for (const FakeWin32::Box& Box : FakeWin32::Boxes()) Texts.push_back(Box.Caption + ": " + Box.Text);
    return Texts;
}
