// The window side of the emulated Windows: the class table, the one window
// and its handle, its device context and pixel format, the WGL context,
// presenting, showing with the first WM_SIZE, the cursor count, focus and
// the title, over the host's surface.

#include <cstring>
#include <strings.h>

#include "platform/emulated/emulated_host.h"

namespace {

// Handles only need to be distinct and non-null; these statics give them.
char CursorMarker;
char ContextMarker;

struct WindowClass {
    bool InUse;
    char Name[256];
    WNDPROC Proc;
};
WindowClass Classes[4];

// What the program asks for: 32-bit colour, double buffering, 16-bit depth.
const EmulatedPixelFormat ProgramFormat = {8, 8, 8, 0, 16, 0, true};

// Formats handed out by ChoosePixelFormat; the index is the slot plus one.
EmulatedPixelFormat Formats[8];
int FormatCount;

struct Window {
    bool InUse;
    WindowClass* Class;
    WNDPROC Proc;
    bool Foreign;        // draws into a window not ours
    HWND ForeignParent;  // that window
    int PixelFormat;     // 0 until SetPixelFormat
    bool Shown;
    bool EverShown;
    char DeviceContext;  // its address is the window's HDC
};
Window TheWindow;
HWND FocusWindow;
bool ContextMade;

HWND HandleOf(Window& W) { return reinterpret_cast<HWND>(&W); }

Window* FindWindow(HWND Handle)
{
    if (Handle == nullptr || Handle != HandleOf(TheWindow) || !TheWindow.InUse) return nullptr;
    return &TheWindow;
}

Window* FindDeviceContext(HDC Dc)
{
    if (Dc == nullptr || Dc != reinterpret_cast<HDC>(&TheWindow.DeviceContext) || !TheWindow.InUse) return nullptr;
    return &TheWindow;
}

WindowClass* FindClass(LPCSTR Name)
{
    if (Name == nullptr) return nullptr;
    for (WindowClass& Class : Classes) {
        if (Class.InUse && strcasecmp(Class.Name, Name) == 0) return &Class;
    }
    return nullptr;
}

EmulatedPixelFormat FormatFromDescriptor(const PIXELFORMATDESCRIPTOR& Pfd)
{
    EmulatedPixelFormat Format = {8, 8, 8, Pfd.cAlphaBits, Pfd.cDepthBits, Pfd.cStencilBits,
                                  (Pfd.dwFlags & PFD_DOUBLEBUFFER) != 0};
    if (Pfd.cColorBits <= 8) {
        Format.Red = 3, Format.Green = 3, Format.Blue = 2;
    } else if (Pfd.cColorBits <= 16) {
        Format.Red = 5, Format.Green = Pfd.cColorBits == 16 ? 6 : 5, Format.Blue = 5;
    }
    return Format;
}

HGLRC ContextHandle() { return reinterpret_cast<HGLRC>(&ContextMarker); }

}  // namespace

bool SamePixelFormat(const EmulatedPixelFormat& A, const EmulatedPixelFormat& B)
{
    return A.Red == B.Red && A.Green == B.Green && A.Blue == B.Blue && A.Alpha == B.Alpha && A.Depth == B.Depth &&
           A.Stencil == B.Stencil && A.DoubleBuffer == B.DoubleBuffer;
}

HWND EmulatedWindow() { return TheWindow.InUse ? HandleOf(TheWindow) : nullptr; }

HWND EmulatedForeignParent() { return TheWindow.InUse && TheWindow.Foreign ? TheWindow.ForeignParent : nullptr; }

LRESULT EmulatedSendMessage(HWND Handle, UINT Message, WPARAM wParam, LPARAM lParam)
{
    Window* W = FindWindow(Handle);
    if (W == nullptr || W->Proc == nullptr) return 0;
    return W->Proc(Handle, Message, wParam, lParam);
}

extern "C" {

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    (void)hInstance;
    (void)lpCursorName;
    // The host shows its own arrow already.
    return reinterpret_cast<HCURSOR>(&CursorMarker);
}

// Registering a class is the program's first contact with the display, so
// this is where the host's display starts; without one there is no class.
ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass)
{
    if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr || lpWndClass->lpfnWndProc == nullptr) {
        return 0;
    }
    if (strlen(lpWndClass->lpszClassName) >= sizeof(Classes[0].Name) || FindClass(lpWndClass->lpszClassName)) {
        return 0;
    }
    int Slot = 0;
    while (Slot < 4 && Classes[Slot].InUse) Slot++;
    if (Slot == 4) return 0;
    if (!HostOpenDisplay()) return 0;

    WindowClass& Class = Classes[Slot];
    Class.InUse = true;
    strcpy(Class.Name, lpWndClass->lpszClassName);
    Class.Proc = lpWndClass->lpfnWndProc;
    return static_cast<ATOM>(0xC000 + Slot);
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance)
{
    (void)hInstance;
    WindowClass* Class = FindClass(lpClassName);
    if (Class == nullptr) return FALSE;
    // Windows refuses while a window of the class exists.
    if (TheWindow.InUse && TheWindow.Class == Class) return FALSE;
    Class->InUse = false;
    HostCloseDisplay();
    return TRUE;
}

// No side switches display modes; a request to do so fails the way
// Windows reports it, and the program goes on windowed.
LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* lpDevMode, DWORD dwFlags)
{
    (void)dwFlags;
    return lpDevMode == nullptr ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
}

// Windows keeps a display count: the cursor shows while it is 0 or more.
int WINAPI ShowCursor(BOOL bShow)
{
    static int DisplayCount = 0;
    DisplayCount += bShow ? 1 : -1;
    HostShowCursor(DisplayCount >= 0);
    return DisplayCount;
}

// The requested size becomes the client area: hosts size their surfaces
// by the inside, and a desktop adds its frame around it.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                            int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam)
{
    (void)dwExStyle;
    (void)hMenu;
    (void)hInstance;
    (void)lpParam;
    WindowClass* Class = FindClass(lpClassName);
    if (Class == nullptr || TheWindow.InUse) return nullptr;

    EmulatedSurface Surface = {};
    Surface.Title = lpWindowName != nullptr ? lpWindowName : "";
    Surface.X = X;
    Surface.Y = Y;
    Surface.Width = nWidth > 0 ? nWidth : 1;
    Surface.Height = nHeight > 0 ? nHeight : 1;
    Surface.Resizable = (dwStyle & WS_THICKFRAME) != 0;
    Surface.Borderless = (dwStyle & WS_POPUP) != 0 || (dwStyle & WS_CAPTION) != WS_CAPTION;
    // A child of a window that is not ours: a screensaver's parent.
    if ((dwStyle & WS_CHILD) != 0 && hWndParent != nullptr && FindWindow(hWndParent) == nullptr) {
        Surface.ForeignParent = hWndParent;
    }
    // Most programs ask for the one format they use, so the surface is made
    // with it and SetPixelFormat rarely has to make it again.
    Surface.Format = FormatCount > 0 ? Formats[FormatCount - 1] : ProgramFormat;
    if (!HostCreateSurface(Surface)) return nullptr;

    TheWindow = Window{};
    TheWindow.InUse = true;
    TheWindow.Class = Class;
    TheWindow.Proc = Class->Proc;
    TheWindow.Foreign = Surface.ForeignParent != nullptr;
    TheWindow.ForeignParent = Surface.ForeignParent;
    return HandleOf(TheWindow);
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    Window* W = FindWindow(hWnd);
    if (W == nullptr) return FALSE;
    EmulatedSendMessage(hWnd, WM_DESTROY, 0, 0);
    EmulatedForgetWindowMessages(hWnd);
    HostDestroySurface();
    if (FocusWindow == hWnd) FocusWindow = nullptr;
    *W = Window{};
    return TRUE;
}

HDC WINAPI GetDC(HWND hWnd)
{
    Window* W = FindWindow(hWnd);
    return W != nullptr ? reinterpret_cast<HDC>(&W->DeviceContext) : nullptr;
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC)
{
    Window* W = FindDeviceContext(hDC);
    return W != nullptr && HandleOf(*W) == hWnd ? 1 : 0;
}

int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* ppfd)
{
    if (FindDeviceContext(hdc) == nullptr || ppfd == nullptr) return 0;
    if ((ppfd->dwFlags & PFD_SUPPORT_OPENGL) == 0 || ppfd->iPixelType != PFD_TYPE_RGBA) return 0;
    EmulatedPixelFormat Format = FormatFromDescriptor(*ppfd);
    for (int Index = 0; Index < FormatCount; Index++) {
        if (SamePixelFormat(Formats[Index], Format)) return Index + 1;
    }
    if (FormatCount == 8) return 0;
    Formats[FormatCount] = Format;
    return ++FormatCount;
}

// As on Windows, a window's pixel format is set once.
BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* ppfd)
{
    (void)ppfd;
    Window* W = FindDeviceContext(hdc);
    if (W == nullptr || format < 1 || format > FormatCount) return FALSE;
    if (W->PixelFormat != 0) return W->PixelFormat == format ? TRUE : FALSE;
    if (!HostSetPixelFormat(Formats[format - 1])) return FALSE;
    W->PixelFormat = format;
    return TRUE;
}

// One context at a time, as the program makes one.
HGLRC WINAPI wglCreateContext(HDC hdc)
{
    Window* W = FindDeviceContext(hdc);
    if (W == nullptr || W->PixelFormat == 0 || ContextMade) return nullptr;
    if (!HostCreateContext(Formats[W->PixelFormat - 1])) return nullptr;
    ContextMade = true;
    return ContextHandle();
}

BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc)
{
    if (hglrc == nullptr) return HostMakeContextCurrent(false) ? TRUE : FALSE;
    Window* W = FindDeviceContext(hdc);
    if (W == nullptr || W->PixelFormat == 0 || !ContextMade || hglrc != ContextHandle()) return FALSE;
    return HostMakeContextCurrent(true) ? TRUE : FALSE;
}

BOOL WINAPI wglDeleteContext(HGLRC hglrc)
{
    if (hglrc == nullptr || !ContextMade || hglrc != ContextHandle()) return FALSE;
    HostDeleteContext();
    ContextMade = false;
    return TRUE;
}

BOOL WINAPI SwapBuffers(HDC hdc)
{
    if (FindDeviceContext(hdc) == nullptr) return FALSE;
    HostPresent();
    return TRUE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    Window* W = FindWindow(hWnd);
    if (W == nullptr) return FALSE;
    BOOL WasVisible = W->Shown ? TRUE : FALSE;
    W->Shown = nCmdShow != 0;  // SW_HIDE is 0
    HostShowSurface(W->Shown);
    // Windows sends the first WM_SIZE when a window is first shown.
    if (W->Shown && !W->EverShown) {
        W->EverShown = true;
        int Width = 0, Height = 0;
        HostClientSize(Width, Height);
        EmulatedSendMessage(hWnd, WM_SIZE, SizeRestored, SizeParam(Width, Height));
    }
    return WasVisible;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd)
{
    if (FindWindow(hWnd) == nullptr) return FALSE;
    HostRaiseSurface();
    return TRUE;
}

HWND WINAPI SetFocus(HWND hWnd)
{
    HWND Previous = FocusWindow;
    Window* W = FindWindow(hWnd);
    if (hWnd != nullptr && W == nullptr) return nullptr;
    // A desktop refuses focus for a window that is not on screen.
    if (W != nullptr && W->Shown) HostFocusSurface();
    FocusWindow = hWnd;
    return Previous;
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    if (FindWindow(hWnd) == nullptr) return FALSE;
    HostSetTitle(lpString != nullptr ? lpString : "");
    return TRUE;
}

}  // extern "C"
