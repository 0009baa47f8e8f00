// The window side of the Win32 slice on Linux, on SDL2: the window class,
// the one window, its device context and pixel format, the WGL context,
// presenting, showing and the title.

#include <cstring>
#include <strings.h>

#include "platform/sdl/sdl_slice.h"

namespace {

// Handles only need to be distinct and non-null; this static gives one.
char CursorMarker;

struct WindowClass {
    bool InUse;
    char Name[256];
    WNDPROC Proc;
};
WindowClass Classes[4];

// The GL framebuffer a pixel format stands for.
struct GlFormat {
    int Red, Green, Blue, Alpha, Depth, Stencil, DoubleBuffer;
};
bool operator==(const GlFormat& A, const GlFormat& B) { return memcmp(&A, &B, sizeof(GlFormat)) == 0; }
bool operator!=(const GlFormat& A, const GlFormat& B) { return !(A == B); }

// What the program asks for: 32-bit colour, double buffering, 16-bit depth.
const GlFormat DefaultFormat = {8, 8, 8, 0, 16, 0, 1};

// Formats handed out by ChoosePixelFormat; the index is the slot plus one.
GlFormat Formats[8];
int FormatCount;

struct Window {
    bool InUse;
    SDL_Window* Sdl;
    WindowClass* Class;
    WNDPROC Proc;
    Uint32 SdlFlags;
    int X, Y, Width, Height;
    GlFormat CreatedWith;  // on X11 the visual is fixed when the window is made
    int PixelFormat;       // 0 until SetPixelFormat
    bool Shown;
    bool EverShown;
    bool Foreign;        // draws into a host's X window (a child of a window not ours)
    char DeviceContext;  // its address is the window's HDC
};
Window TheWindow;
HWND FocusWindow;

SDL_GLContext TheContext;

char FailureReason[512];

void NoteReason(const char* Step, const char* Reason)
{
    // Where SDL looked for a display: it only says what it did not find.
    const char* X11 = SDL_getenv("DISPLAY");
    const char* Wayland = SDL_getenv("WAYLAND_DISPLAY");
    char Where[256] = "";
    if (strcmp(Step, "no display") == 0) {
        if (X11 == nullptr && Wayland == nullptr)
            SDL_snprintf(Where, sizeof Where, " (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        else if (Wayland == nullptr)
            SDL_snprintf(Where, sizeof Where, " (no X display answers at DISPLAY=%s)", X11);
        else
            SDL_snprintf(Where, sizeof Where, " (DISPLAY=%s, WAYLAND_DISPLAY=%s)", X11 != nullptr ? X11 : "",
                         Wayland);
    }
    SDL_snprintf(FailureReason, sizeof FailureReason, "%s: %s%s", Step,
                 Reason != nullptr && Reason[0] != '\0' ? Reason : "no reason given", Where);
    // One line, whatever SDL's text holds.
    for (char* C = FailureReason; *C != '\0'; C++) {
        if (*C == '\n' || *C == '\r') *C = ' ';
    }
}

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

GlFormat FormatFromDescriptor(const PIXELFORMATDESCRIPTOR& Pfd)
{
    GlFormat Format = {8, 8, 8, Pfd.cAlphaBits, Pfd.cDepthBits, Pfd.cStencilBits,
                       (Pfd.dwFlags & PFD_DOUBLEBUFFER) != 0 ? 1 : 0};
    if (Pfd.cColorBits <= 8) {
        Format.Red = 3, Format.Green = 3, Format.Blue = 2;
    } else if (Pfd.cColorBits <= 16) {
        Format.Red = 5, Format.Green = Pfd.cColorBits == 16 ? 6 : 5, Format.Blue = 5;
    }
    return Format;
}

void ApplyFormat(const GlFormat& Format)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, Format.Red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, Format.Green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, Format.Blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, Format.Alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, Format.Depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, Format.Stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, Format.DoubleBuffer);
    // The program draws with OpenGL 1.1 immediate mode.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

SDL_Window* MakeSdlWindow(const Window& W, const char* Title, const GlFormat& Format)
{
    ApplyFormat(Format);
    return SDL_CreateWindow(Title, W.X, W.Y, W.Width, W.Height, W.SdlFlags);
}

// Without XDG_RUNTIME_DIR (and without an absolute WAYLAND_DISPLAY) no
// Wayland compositor can be reached, and libwayland says so on stderr at
// each of SDL's probes, before the program's own line: so SDL is not sent
// looking for one then, unless someone chose the drivers.
void SkipUnreachableWayland()
{
    const char* Runtime = SDL_getenv("XDG_RUNTIME_DIR");
    const char* Wayland = SDL_getenv("WAYLAND_DISPLAY");
    bool Reachable = (Runtime != nullptr && Runtime[0] == '/') || (Wayland != nullptr && Wayland[0] == '/');
    if (!Reachable && SDL_getenv("SDL_VIDEODRIVER") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen,dummy");
}

// SDL falls back to drivers that show nothing; a program nobody can see or
// stop is no window, unless someone asked for such a driver.
bool StartVideo()
{
    SkipUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SdlNoteFailure("no display");
        return false;
    }
    const char* Driver = SDL_GetCurrentVideoDriver();
    bool Invisible = Driver != nullptr && (strcmp(Driver, "offscreen") == 0 || strcmp(Driver, "dummy") == 0);
    if (Invisible && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        char Reason[128];
        SDL_snprintf(Reason, sizeof Reason, "SDL found only its invisible \"%s\" video driver", Driver);
        NoteReason("no display", Reason);
        return false;
    }
    return true;
}

}  // namespace

void SdlNoteFailure(const char* Step) { NoteReason(Step, SDL_GetError()); }

const char* SdlFailureReason() { return FailureReason; }

SDL_Window* SdlWindowOf(HWND Handle)
{
    Window* W = FindWindow(Handle);
    return W != nullptr ? W->Sdl : nullptr;
}

HWND SdlWindowFromId(Uint32 Id)
{
    if (!TheWindow.InUse) return nullptr;
    if (Id == 0 || SDL_GetWindowID(TheWindow.Sdl) == Id) return HandleOf(TheWindow);
    return nullptr;
}

LRESULT SdlSendMessage(HWND Handle, UINT Message, WPARAM wParam, LPARAM lParam)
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
    // SDL windows show the system arrow already.
    return reinterpret_cast<HCURSOR>(&CursorMarker);
}

// Registering a class is the program's first contact with the display, so
// this is where SDL's video starts; without a display there is no class.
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

    // A Windows program neither keeps the screensaver off nor dies
    // differently on Ctrl+C; closing the window only asks, as WM_CLOSE.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (!SdlRetried(StartVideo)) return 0;
    // Keys arrive as key messages only; no text input or IME.
    SDL_StopTextInput();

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
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return TRUE;
}

// The Linux build does not switch display modes; a request to do so fails
// the way Windows reports it, and the program goes on windowed.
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
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(DisplayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return DisplayCount;
}

// The requested size becomes the client area: SDL windows are sized by
// their inside, and the desktop adds its frame around it.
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

    Window W = {};
    W.Class = Class;
    W.Proc = Class->Proc;
    // CW_USEDEFAULT leaves the place to the desktop.
    const int UseDefault = static_cast<int>(0x80000000u);
    W.X = X == UseDefault ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : X;
    W.Y = Y == UseDefault ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : Y;
    W.Width = nWidth > 0 ? nWidth : 1;
    W.Height = nHeight > 0 ? nHeight : 1;
    W.SdlFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if ((dwStyle & WS_THICKFRAME) != 0) W.SdlFlags |= SDL_WINDOW_RESIZABLE;
    if ((dwStyle & WS_POPUP) != 0 || (dwStyle & WS_CAPTION) != WS_CAPTION) W.SdlFlags |= SDL_WINDOW_BORDERLESS;
    // Most programs ask for the one format the program uses, so the window
    // is made with it and SetPixelFormat rarely has to make it again.
    W.CreatedWith = FormatCount > 0 ? Formats[FormatCount - 1] : DefaultFormat;
    if ((dwStyle & WS_CHILD) != 0 && hWndParent != nullptr && FindWindow(hWndParent) == nullptr) {
        // A child of a window that is not ours: the handle is an X window
        // id (a screensaver's host), and SDL draws into that window itself.
        SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
        W.Sdl = SDL_CreateWindowFrom(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(hWndParent)));
        W.Foreign = true;
        if (W.Sdl != nullptr) SdlWatchHostWindow(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hWndParent)));
    } else {
        W.Sdl = MakeSdlWindow(W, lpWindowName != nullptr ? lpWindowName : "", W.CreatedWith);
    }
    if (W.Sdl == nullptr) {
        SdlNoteFailure(W.Foreign ? "no OpenGL window in the host window" : "no OpenGL window");
        return nullptr;
    }
    W.InUse = true;
    TheWindow = W;
    return HandleOf(TheWindow);
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    Window* W = FindWindow(hWnd);
    if (W == nullptr) return FALSE;
    SdlSendMessage(hWnd, WM_DESTROY, 0, 0);
    SdlForgetWindowMessages(hWnd);
    if (SDL_GL_GetCurrentWindow() == W->Sdl) SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_DestroyWindow(W->Sdl);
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
    GlFormat Format = FormatFromDescriptor(*ppfd);
    for (int Index = 0; Index < FormatCount; Index++) {
        if (Formats[Index] == Format) return Index + 1;
    }
    if (FormatCount == 8) return 0;
    Formats[FormatCount] = Format;
    return ++FormatCount;
}

// As on Windows, a window's pixel format is set once. When it differs from
// the one the window was made with, the hidden window is made again, since
// the X11 visual cannot change.
BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* ppfd)
{
    (void)ppfd;
    Window* W = FindDeviceContext(hdc);
    if (W == nullptr || format < 1 || format > FormatCount) return FALSE;
    if (W->PixelFormat != 0) return W->PixelFormat == format ? TRUE : FALSE;
    const GlFormat& Format = Formats[format - 1];
    // A host's window keeps the visual it was made with.
    if (Format != W->CreatedWith && !W->Foreign) {
        SDL_Window* Remade = MakeSdlWindow(*W, SDL_GetWindowTitle(W->Sdl), Format);
        if (Remade == nullptr) {
            SdlNoteFailure("no OpenGL window of that pixel format");
            return FALSE;
        }
        if (W->Shown) SDL_ShowWindow(Remade);
        SDL_DestroyWindow(W->Sdl);
        W->Sdl = Remade;
        W->CreatedWith = Format;
    }
    W->PixelFormat = format;
    return TRUE;
}

HGLRC WINAPI wglCreateContext(HDC hdc)
{
    Window* W = FindDeviceContext(hdc);
    if (W == nullptr || W->PixelFormat == 0 || TheContext != nullptr) return nullptr;
    // SDL makes a new context current; WGL does not, so the previous one
    // (usually none) is restored.
    SDL_Window* PreviousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext Previous = SDL_GL_GetCurrentContext();
    ApplyFormat(W->CreatedWith);
    TheContext = SDL_GL_CreateContext(W->Sdl);
    if (TheContext == nullptr) SdlNoteFailure("no OpenGL context");
    SDL_GL_MakeCurrent(Previous != nullptr ? PreviousWindow : nullptr, Previous);
    return reinterpret_cast<HGLRC>(TheContext);
}

BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc)
{
    if (hglrc == nullptr) return SDL_GL_MakeCurrent(nullptr, nullptr) == 0 ? TRUE : FALSE;
    Window* W = FindDeviceContext(hdc);
    if (W == nullptr || W->PixelFormat == 0 || hglrc != reinterpret_cast<HGLRC>(TheContext)) return FALSE;
    if (SDL_GL_MakeCurrent(W->Sdl, TheContext) == 0) return TRUE;
    SdlNoteFailure("the OpenGL context cannot be made current");
    return FALSE;
}

BOOL WINAPI wglDeleteContext(HGLRC hglrc)
{
    if (hglrc == nullptr || hglrc != reinterpret_cast<HGLRC>(TheContext)) return FALSE;
    if (SDL_GL_GetCurrentContext() == TheContext) SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(TheContext);
    TheContext = nullptr;
    return TRUE;
}

BOOL WINAPI SwapBuffers(HDC hdc)
{
    Window* W = FindDeviceContext(hdc);
    if (W == nullptr) return FALSE;
    SDL_GL_SwapWindow(W->Sdl);
    return TRUE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    Window* W = FindWindow(hWnd);
    if (W == nullptr) return FALSE;
    BOOL WasVisible = W->Shown ? TRUE : FALSE;
    if (nCmdShow == 0) {  // SW_HIDE
        SDL_HideWindow(W->Sdl);
        W->Shown = false;
        return WasVisible;
    }
    // A host's window is the host's to map.
    if (!W->Foreign) SDL_ShowWindow(W->Sdl);
    W->Shown = true;
    // Windows sends the first WM_SIZE when a window is first shown.
    if (!W->EverShown) {
        W->EverShown = true;
        int Width = 0, Height = 0;
        SDL_GetWindowSize(W->Sdl, &Width, &Height);
        SdlSendMessage(hWnd, WM_SIZE, SdlSizeRestored, SdlSizeParam(Width, Height));
    }
    return WasVisible;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd)
{
    Window* W = FindWindow(hWnd);
    if (W == nullptr) return FALSE;
    SDL_RaiseWindow(W->Sdl);
    return TRUE;
}

HWND WINAPI SetFocus(HWND hWnd)
{
    HWND Previous = FocusWindow;
    Window* W = FindWindow(hWnd);
    if (hWnd != nullptr && W == nullptr) return nullptr;
    // X refuses focus for a window that is not on screen.
    if (W != nullptr && W->Shown) SDL_SetWindowInputFocus(W->Sdl);
    FocusWindow = hWnd;
    return Previous;
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    Window* W = FindWindow(hWnd);
    if (W == nullptr) return FALSE;
    SDL_SetWindowTitle(W->Sdl, lpString != nullptr ? lpString : "");
    return TRUE;
}

}  // extern "C"
