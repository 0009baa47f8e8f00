// The screensaver's window, its GL context, and the window procedure with
// the rules that end a run.

#include "saver/saver_window.h"

#include <cstring>

#include "common/short_text.h"
#include "render/render_state.h"

HWND SaverWindow = nullptr;
HDC SaverDeviceContext = nullptr;
HGLRC SaverRenderContext = nullptr;
int32_t SaverFrameCount = 0;
int32_t SaverRate = 0;

namespace {

const char SaverClassName[] = "GlimmeraxSaver";
const char SaverTitle[] = "Glimmerax";
constexpr UINT_PTR RateTimer = 1;
HINSTANCE ModuleInstance = nullptr;
bool ClassRegistered = false;
SaverMode WindowMode = SaverRun;

// What the input rules remember between messages.
bool MouseSeen = false;
LONG FirstMouseX = 0;
LONG FirstMouseY = 0;
bool WasActive = false;

bool EndsOnInput() { return WindowMode == SaverRun || WindowMode == SaverWindowed; }

void End() { PostQuitMessage(0); }

// The low and high words of a mouse message's lParam, signed: a window on a
// monitor left of the primary one sees negative screen positions.
LONG MouseX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
LONG MouseY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

// The whole virtual screen, every monitor together.
void CoverVirtualScreen(HWND hWnd)
{
    MoveWindow(hWnd, GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
               GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN), TRUE);
}

// WGL_EXT_swap_control where the driver has it; without it frames are
// paced by the saver's sleep alone.
void SetSwapInterval(int Interval)
{
    typedef BOOL(WINAPI * SwapIntervalProc)(int);
    PROC Found = wglGetProcAddress("wglSwapIntervalEXT");
    // Through void (*)(void), the type that stands for any function.
    if (Found != nullptr) reinterpret_cast<SwapIntervalProc>(reinterpret_cast<void (*)(void)>(Found))(Interval);
}

void ShowRateInTitle()
{
    ShortText Title = MakeShortText("Glimmerax   [");
    AppendShortText(Title, IntToStr(SaverRate).Chars);
    AppendShortText(Title, " FPS]");
    SetWindowTextA(SaverWindow, Title.Chars);
}

}  // namespace

bool CreateSaverWindow(SaverMode Mode, HWND Parent, int SwapInterval, const SaverPictures& Pictures)
{
    WindowMode = Mode;
    MouseSeen = false;
    WasActive = false;
    SaverFrameCount = 0;
    SaverRate = 0;
    ModuleInstance = GetModuleHandleA(nullptr);

    WNDCLASSA Class;
    std::memset(&Class, 0, sizeof Class);
    Class.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    Class.lpfnWndProc = SaverWindowProc;
    Class.hInstance = ModuleInstance;
    // A run hides the cursor; the preview and the window keep the arrow.
    Class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    Class.lpszClassName = SaverClassName;
    if (RegisterClassA(&Class) == 0) return false;
    ClassRegistered = true;

    DWORD ExStyle = 0;
    DWORD Style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    int X = 0, Y = 0, Width = 800, Height = 600;
    if (Mode == SaverRun) {
        // Every monitor, at the resolution it has: no mode change.
        ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
        Style |= WS_POPUP;
        X = GetSystemMetrics(SM_XVIRTUALSCREEN);
        Y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        Width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
        Height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        ShowCursor(FALSE);
    } else if (Mode == SaverPreview) {
        RECT Client = {0, 0, 0, 0};
        if (!GetClientRect(Parent, &Client)) {
            DestroySaverWindow();
            return false;
        }
        // No WM_PARENTNOTIFY: it is sent, and waited for, as the child is made and
        // destroyed, and a parent that has stopped reading its messages (one that
        // is closing) would hold the preview forever.
        ExStyle = WS_EX_NOPARENTNOTIFY;
        Style |= WS_CHILD;
        Width = Client.right - Client.left;
        Height = Client.bottom - Client.top;
    } else {
        ExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
        Style |= WS_OVERLAPPEDWINDOW;
    }
    SaverWindow = CreateWindowExA(ExStyle, SaverClassName, SaverTitle, Style, X, Y, Width, Height,
                                  Mode == SaverPreview ? Parent : nullptr, nullptr, ModuleInstance, nullptr);
    // A parent gone while the window was made in it leaves nothing to draw
    // into; on Linux the window then holds what could not be read of it.
    if (SaverWindow == nullptr || (Mode == SaverPreview && !IsWindow(Parent))) {
        DestroySaverWindow();
        return false;
    }

    SaverDeviceContext = GetDC(SaverWindow);
    PIXELFORMATDESCRIPTOR Format;
    std::memset(&Format, 0, sizeof Format);
    Format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    Format.nVersion = 1;
    Format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    Format.iPixelType = PFD_TYPE_RGBA;
    Format.cColorBits = 32;
    Format.cDepthBits = 16;
    Format.iLayerType = PFD_MAIN_PLANE;
    int FormatIndex = SaverDeviceContext != nullptr ? ChoosePixelFormat(SaverDeviceContext, &Format) : 0;
    if (FormatIndex == 0 || !SetPixelFormat(SaverDeviceContext, FormatIndex, &Format) ||
        (SaverRenderContext = wglCreateContext(SaverDeviceContext)) == nullptr ||
        !wglMakeCurrent(SaverDeviceContext, SaverRenderContext)) {
        DestroySaverWindow();
        return false;
    }

    SetSwapInterval(SwapInterval);
    SetTimer(SaverWindow, RateTimer, 500, nullptr);
    ShowWindow(SaverWindow, SW_SHOW);
    if (Mode != SaverPreview) {
        SetForegroundWindow(SaverWindow);
        SetFocus(SaverWindow);
    }
    RECT Client = {0, 0, Width, Height};
    GetClientRect(SaverWindow, &Client);
    SaverViewport(Client.right - Client.left, Client.bottom - Client.top);
    InitRendererWithPictures(Pictures.Chrome, Pictures.Backdrop);
    return true;
}

void SaverViewport(int32_t Width, int32_t Height) { FitViewport(Width, Height, WideViewDegrees(Width, Height)); }

void DestroySaverWindow()
{
    if (WindowMode == SaverRun) ShowCursor(TRUE);
    if (SaverRenderContext != nullptr) {
        wglMakeCurrent(SaverDeviceContext, nullptr);
        wglDeleteContext(SaverRenderContext);
    }
    if (SaverDeviceContext != nullptr) ReleaseDC(SaverWindow, SaverDeviceContext);
    // A preview's window may be gone already, with its parent.
    if (SaverWindow != nullptr && IsWindow(SaverWindow)) DestroyWindow(SaverWindow);
    if (ClassRegistered) UnregisterClassA(SaverClassName, ModuleInstance);
    SaverRenderContext = nullptr;
    SaverDeviceContext = nullptr;
    SaverWindow = nullptr;
    ClassRegistered = false;
}

LRESULT CALLBACK SaverWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_CLOSE:
    case WM_DESTROY:
        // A preview's parent going away takes this window with it.
        End();
        return 0;
    case WM_SIZE:
        SaverViewport(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_DISPLAYCHANGE:
        // A monitor added, gone or resized: the run covers what is there now.
        if (WindowMode == SaverRun) CoverVirtualScreen(hWnd);
        return 0;
    case WM_TIMER:
        if (wParam == RateTimer) {
            SaverRate = static_cast<int32_t>(static_cast<uint32_t>(SaverFrameCount) * 2u);
            SaverFrameCount = 0;
            if (WindowMode == SaverWindowed) ShowRateInTitle();
        }
        return 0;
    case WM_SYSCOMMAND:
        // The system asking to start the screensaver while it runs.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
        break;
    case WM_SETCURSOR:
        if (WindowMode == SaverRun) return TRUE;  // no cursor of the class's over the picture
        break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP: {
        bool Active = message == WM_ACTIVATE ? LOWORD(wParam) != WA_INACTIVE : wParam != 0;
        // Losing what it never had (messages of the creation) ends nothing.
        if (Active) {
            WasActive = true;
        } else if (WasActive && EndsOnInput()) {
            End();
        }
        break;
    }
    case WM_MOUSEMOVE:
        if (!EndsOnInput()) return 0;
        // Windows sends one move as the window appears: it only marks the place.
        if (!MouseSeen) {
            MouseSeen = true;
            FirstMouseX = MouseX(lParam);
            FirstMouseY = MouseY(lParam);
        } else {
            LONG Dx = MouseX(lParam) - FirstMouseX;
            LONG Dy = MouseY(lParam) - FirstMouseY;
            if (Dx > SaverMouseSlack || Dx < -SaverMouseSlack || Dy > SaverMouseSlack || Dy < -SaverMouseSlack) End();
        }
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (EndsOnInput()) {
            End();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}
