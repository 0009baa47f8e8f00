// The render window: its class, window, pixel format and GL context, their
// release, and the window procedure with the frame-rate title.

#include "shell/render_window.h"

#include <cmath>
#include <cstring>

#include "common/shared_state.h"
#include "common/short_text.h"
#include "iso/lattice.h"
#include "render/render_state.h"

HWND WindowHandle = nullptr;
HDC DeviceContext = nullptr;
HGLRC RenderContext = nullptr;
int32_t FrameCount = 0;

namespace {

const char WindowClassName[] = "OpenGL";
const char WindowTitle[] = "Glimmerax by Tessevan";
HINSTANCE ModuleInstance = nullptr;  // the class is unregistered with it

void ShowError(const char* Text) { MessageBoxA(nullptr, Text, "Error", MB_OK | MB_ICONERROR); }

// Steps after the window exists undo everything first, then report.
bool FailCreation(bool Fullscreen, const char* Text)
{
    DestroyRenderWindow(Fullscreen);
    ShowError(Text);
    return false;
}

void ShowFrameRate()
{
    // FrameCount * 1000 as a 32-bit product; unsigned so a huge count wraps
    // instead of being undefined.
    int32_t Product = static_cast<int32_t>(static_cast<uint32_t>(FrameCount) * 1000u);
    int32_t Rate = static_cast<int32_t>(std::nearbyint(Product / 500.0));
    ShortText Title = MakeShortText("Glimmerax by Tessevan   [");
    AppendShortText(Title, IntToStr(Rate).Chars);
    AppendShortText(Title, " FPS]     GridSize=");
    AppendShortText(Title, IntToStr(GridSize).Chars);
    SetWindowTextA(WindowHandle, Title.Chars);
    FrameCount = 0;
}

}  // namespace

bool CreateRenderWindow(int32_t Width, int32_t Height, bool Fullscreen, int32_t PixelDepth)
{
    HINSTANCE Instance = GetModuleHandleA(nullptr);
    ModuleInstance = Instance;

    WNDCLASSA WindowClass;
    std::memset(&WindowClass, 0, sizeof WindowClass);
    WindowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    WindowClass.lpfnWndProc = WindowProc;
    WindowClass.cbClsExtra = 0;
    WindowClass.cbWndExtra = 0;
    WindowClass.hInstance = Instance;
    WindowClass.hIcon = nullptr;
    WindowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    WindowClass.hbrBackground = nullptr;
    WindowClass.lpszMenuName = nullptr;
    WindowClass.lpszClassName = WindowClassName;
    if (RegisterClassA(&WindowClass) == 0) {
        ShowError("Failed to register the window class!");
        return false;
    }

    if (Fullscreen) {
        DEVMODEA Mode;
        static_assert(sizeof(DEVMODEA) == 156, "DEVMODEA is 156 bytes");
        std::memset(&Mode, 0, sizeof Mode);
        Mode.dmSize = sizeof(DEVMODEA);
        Mode.dmPelsWidth = static_cast<DWORD>(Width);
        Mode.dmPelsHeight = static_cast<DWORD>(Height);
        Mode.dmBitsPerPel = static_cast<DWORD>(PixelDepth);
        Mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        // Only an outright failure counts; a mode that needs a restart or
        // is refused otherwise is still run with the full-screen styles.
        if (ChangeDisplaySettingsA(&Mode, CDS_FULLSCREEN) == DISP_CHANGE_FAILED) {
            ShowError("Unable to switch to fullscreen!");
            Fullscreen = false;
        }
    }

    DWORD ExStyle;
    DWORD Style;
    if (Fullscreen) {
        ExStyle = WS_EX_APPWINDOW;
        Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        ShowCursor(FALSE);
    } else {
        ExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
        Style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    }

    // Width and Height are the outer size: no adjustment for the frame.
    WindowHandle = CreateWindowExA(ExStyle, WindowClassName, WindowTitle, Style, 0, 0, Width, Height, nullptr,
                                   nullptr, Instance, nullptr);
    if (WindowHandle == nullptr) return FailCreation(Fullscreen, "Unable to create window!");

    DeviceContext = GetDC(WindowHandle);
    if (DeviceContext == nullptr) return FailCreation(Fullscreen, "Unable to get a device context!");

    PIXELFORMATDESCRIPTOR Format;
    static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");
    std::memset(&Format, 0, sizeof Format);
    Format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    Format.nVersion = 1;
    Format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    Format.iPixelType = PFD_TYPE_RGBA;
    Format.cColorBits = static_cast<BYTE>(PixelDepth & 0xFF);
    Format.cDepthBits = 16;
    Format.iLayerType = PFD_MAIN_PLANE;
    int FormatIndex = ChoosePixelFormat(DeviceContext, &Format);
    if (FormatIndex == 0) return FailCreation(Fullscreen, "Unable to find a suitable pixel format");

    if (!SetPixelFormat(DeviceContext, FormatIndex, &Format))
        return FailCreation(Fullscreen, "Unable to set the pixel format");

    RenderContext = wglCreateContext(DeviceContext);
    if (RenderContext == nullptr) return FailCreation(Fullscreen, "Unable to create an OpenGL rendering context");

    if (!wglMakeCurrent(DeviceContext, RenderContext))
        return FailCreation(Fullscreen, "Unable to activate OpenGL rendering context");

    SetTimer(WindowHandle, FrameRateTimer, FrameRateTimerPeriod, nullptr);
    ShowWindow(WindowHandle, SW_SHOW);
    SetForegroundWindow(WindowHandle);
    SetFocus(WindowHandle);
    ResizeViewport(Width, Height);
    InitRenderer();
    return true;
}

void DestroyRenderWindow(bool Fullscreen)
{
    if (Fullscreen) {
        ChangeDisplaySettingsA(nullptr, 0);
        ShowCursor(TRUE);
    }
    // The two context steps run even when no context was made.
    if (!wglMakeCurrent(DeviceContext, nullptr)) ShowError("Release of DC and RC failed!");
    if (!wglDeleteContext(RenderContext)) ShowError("Release of rendering context failed!");
    if (DeviceContext != nullptr && ReleaseDC(WindowHandle, DeviceContext) == 0)
        ShowError("Release of device context failed!");
    if (WindowHandle != nullptr && !DestroyWindow(WindowHandle)) ShowError("Unable to destroy window!");
    if (!UnregisterClassA(WindowClassName, ModuleInstance)) ShowError("Unable to unregister window class!");
}

LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_CLOSE:
        // Only ask the loop to end; the window stays until the teardown.
        PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        // The system reports codes below 256; anything else was posted by
        // another program and must not reach past the table.
        if (wParam < 256) Keys[wParam] = true;
        return 0;
    case WM_KEYUP:
        if (wParam < 256) Keys[wParam] = false;
        return 0;
    case WM_SIZE:
        ResizeViewport(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == FrameRateTimer) ShowFrameRate();
        return 0;
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}
