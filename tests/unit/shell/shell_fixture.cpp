#include "tests/unit/shell/shell_fixture.h"

#include <cstring>

#include "common/shared_state.h"
#include "shell/render_window.h"
#include "tests/support/fake_win32_files.h"
#include "tests/support/gl_recorder.h"

namespace {

void PutU16(std::vector<uint8_t>& Bytes, size_t At, uint32_t Value)
{
    Bytes[At] = static_cast<uint8_t>(Value);
    Bytes[At + 1] = static_cast<uint8_t>(Value >> 8);
}

void PutU32(std::vector<uint8_t>& Bytes, size_t At, uint32_t Value)
{
    PutU16(Bytes, At, Value & 0xFFFF);
    PutU16(Bytes, At + 2, Value >> 16);
}

}  // namespace

std::vector<uint8_t> SmallBmp()
{
    const uint32_t PixelBytes = 4 * 3 * 2;
    std::vector<uint8_t> Bytes(54 + PixelBytes, 0);
    Bytes[0] = 'B';
    Bytes[1] = 'M';
    PutU32(Bytes, 2, static_cast<uint32_t>(Bytes.size()));
    PutU32(Bytes, 10, 54);
    PutU32(Bytes, 14, 40);
    PutU32(Bytes, 18, 4);
    PutU32(Bytes, 22, 2);
    PutU16(Bytes, 26, 1);
    PutU16(Bytes, 28, 24);
    PutU32(Bytes, 34, PixelBytes);
    for (uint32_t I = 0; I < PixelBytes; I++) Bytes[54 + I] = static_cast<uint8_t>(I * 10);
    return Bytes;
}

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

std::vector<std::string> CallsNamed(const std::vector<std::string>& Names)
{
    std::vector<std::string> Found;
    for (const std::string& Call : FakeWin32::Calls()) {
        for (const std::string& Name : Names) {
            if (Call.compare(0, Name.size() + 1, Name + "(") == 0) {
                Found.push_back(Call);
                break;
            }
        }
    }
    return Found;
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
    for (const FakeWin32::Box& Box : FakeWin32::Boxes()) Texts.push_back(Box.Caption + ": " + Box.Text);
    return Texts;
}
