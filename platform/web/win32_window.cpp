// The window side of the Win32 slice in the browser: the window class, the
// one window on the page's canvas, its device context and pixel format, the
// WGL context on WebGL, presenting (where a frame yields to the browser),
// showing, focus and the title.

#include <cstring>
#include <strings.h>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/gl_layer.h"
#include "platform/web/web_slice.h"

namespace {

// Handles only need to be distinct and non-null; this static gives one.
char CursorMarker;

struct WindowClass {
    bool InUse;
    char Name[256];
    WNDPROC Proc;
};
WindowClass Classes[4];

struct Window {
    bool InUse;
    WindowClass* Class;
    WNDPROC Proc;
    int PixelFormat;  // 0 until SetPixelFormat
    bool DepthBuffer;
    bool Shown;
    bool EverShown;
    char DeviceContext;  // its address is the window's HDC
};
Window TheWindow;
HWND FocusWindow;

// The one pixel format there is: RGBA colour, double-buffered, with depth.
// WebGL gives 24 depth bits or more, never fewer than the 16 asked for.
constexpr int OnlyFormat = 1;
bool FormatWantsDepth;

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE TheContext;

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

// The page's copy of the title: the tab's title and the caption line above
// the canvas, which keeps runs of blanks that a tab title collapses.
EM_JS(void, WebSetTitle, (const char* Text), {
    var Title = UTF8ToString(Text);
    // The page may hold back a title that would show a rate it knows is wrong.
    if (typeof Module['acceptTitle'] === 'function' && !Module['acceptTitle'](Title)) return;
    document.title = Title;
    var Line = document.getElementById('caption');
    if (Line) Line.textContent = Title;
});

EM_JS(int, WebCanvasExists, (), { return document.getElementById('canvas') ? 1 : 0; });

EM_JS(void, WebShowCanvas, (int Shown), {
    var Canvas = document.getElementById('canvas');
    if (Canvas) Canvas.style.visibility = Shown ? 'visible' : 'hidden';
    if (Shown) document.body.dataset.state = 'running';
});

EM_JS(void, WebFocusCanvas, (), {
    var Canvas = document.getElementById('canvas');
    if (Canvas) Canvas.focus({preventScroll: true});
});

// The test page asks to read frames back after they are shown.
EM_JS(int, WebKeepsFrames, (), { return Module['keepFrames'] ? 1 : 0; });

// A frame yields to the browser here: by default until the next display
// refresh, as a browser presents; with Module.unpaced, at once.
EM_ASYNC_JS(void, WebYieldFrame, (), {
    if (Module['unpaced']) {
        await new Promise(function(Resume) {
            var Channel = new MessageChannel();
            Channel.port1.onmessage = function() { Resume(); };
            Channel.port2.postMessage(0);
        });
    } else {
        await new Promise(function(Resume) { requestAnimationFrame(function() { Resume(); }); });
    }
    // The page holds the loop (a lost WebGL context) until it can draw again.
    while (Module['drawingHeld']) await Module['drawingHeld'];
});

}  // namespace

HWND WebWindow() { return TheWindow.InUse ? HandleOf(TheWindow) : nullptr; }

LRESULT WebSendMessage(HWND Handle, UINT Message, WPARAM wParam, LPARAM lParam)
{
    Window* W = FindWindow(Handle);
    if (W == nullptr || W->Proc == nullptr) return 0;
    return W->Proc(Handle, Message, wParam, lParam);
}

void WebClientSize(int& Width, int& Height)
{
    Width = 0;
    Height = 0;
    emscripten_get_canvas_element_size(WebCanvasTarget, &Width, &Height);
}

extern "C" {

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    (void)hInstance;
    (void)lpCursorName;
    // The page shows the browser's own arrow.
    return reinterpret_cast<HCURSOR>(&CursorMarker);
}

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
    return TRUE;
}

// A page cannot switch the display's mode; the request fails the way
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
    EM_ASM({
        var Canvas = document.getElementById('canvas');
        if (Canvas) Canvas.style.cursor = $0 >= 0 ? 'auto' : 'none';
    }, DisplayCount);
    return DisplayCount;
}

// The window is the page's canvas; its requested size becomes the canvas's
// drawing size (the page scales it to fit, keeping its aspect).
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                            int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam)
{
    (void)dwExStyle;
    (void)dwStyle;
    (void)X;
    (void)Y;
    (void)hWndParent;
    (void)hMenu;
    (void)hInstance;
    (void)lpParam;
    WindowClass* Class = FindClass(lpClassName);
    if (Class == nullptr || TheWindow.InUse || !WebCanvasExists()) return nullptr;
    TheWindow = Window{};
    TheWindow.InUse = true;
    TheWindow.Class = Class;
    TheWindow.Proc = Class->Proc;
    emscripten_set_canvas_element_size(WebCanvasTarget, nWidth > 0 ? nWidth : 1, nHeight > 0 ? nHeight : 1);
    WebShowCanvas(0);
    WebSetTitle(lpWindowName != nullptr ? lpWindowName : "");
    HWND Handle = HandleOf(TheWindow);
    WebStartWindowEvents(Handle);
    return Handle;
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    Window* W = FindWindow(hWnd);
    if (W == nullptr) return FALSE;
    WebSendMessage(hWnd, WM_DESTROY, 0, 0);
    WebForgetWindowMessages(hWnd);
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
    FormatWantsDepth = ppfd->cDepthBits > 0;
    return OnlyFormat;
}

// As on Windows, a window's pixel format is set once.
BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* ppfd)
{
    (void)ppfd;
    Window* W = FindDeviceContext(hdc);
    if (W == nullptr || format != OnlyFormat) return FALSE;
    if (W->PixelFormat != 0) return W->PixelFormat == format ? TRUE : FALSE;
    W->PixelFormat = format;
    W->DepthBuffer = FormatWantsDepth;
    return TRUE;
}

HGLRC WINAPI wglCreateContext(HDC hdc)
{
    Window* W = FindDeviceContext(hdc);
    if (W == nullptr || W->PixelFormat == 0 || TheContext != 0) return nullptr;
    EmscriptenWebGLContextAttributes Attributes;
    emscripten_webgl_init_context_attributes(&Attributes);
    Attributes.alpha = EM_FALSE;
    Attributes.depth = W->DepthBuffer ? EM_TRUE : EM_FALSE;
    Attributes.stencil = EM_FALSE;
    Attributes.antialias = EM_FALSE;  // the desktop's format has no multisampling either
    Attributes.preserveDrawingBuffer = WebKeepsFrames() ? EM_TRUE : EM_FALSE;
    Attributes.majorVersion = 1;
    Attributes.minorVersion = 0;
    TheContext = emscripten_webgl_create_context(WebCanvasTarget, &Attributes);
    if (TheContext <= 0) {
        TheContext = 0;
        return nullptr;
    }
    return reinterpret_cast<HGLRC>(static_cast<intptr_t>(TheContext));
}

BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc)
{
    if (hglrc == nullptr) {
        GlLayerDetach();
        return emscripten_webgl_make_context_current(0) == EMSCRIPTEN_RESULT_SUCCESS ? TRUE : FALSE;
    }
    Window* W = FindDeviceContext(hdc);
    if (W == nullptr || W->PixelFormat == 0 || hglrc != reinterpret_cast<HGLRC>(static_cast<intptr_t>(TheContext))) {
        return FALSE;
    }
    if (emscripten_webgl_make_context_current(TheContext) != EMSCRIPTEN_RESULT_SUCCESS) return FALSE;
    return GlLayerAttach() ? TRUE : FALSE;
}

BOOL WINAPI wglDeleteContext(HGLRC hglrc)
{
    if (hglrc == nullptr || hglrc != reinterpret_cast<HGLRC>(static_cast<intptr_t>(TheContext))) return FALSE;
    if (emscripten_webgl_get_current_context() == TheContext) GlLayerDetach();
    emscripten_webgl_destroy_context(TheContext);
    TheContext = 0;
    return TRUE;
}

// The browser shows what was drawn once the page's script gives way, so
// presenting is where the frame loop lets the page run.
BOOL WINAPI SwapBuffers(HDC hdc)
{
    Window* W = FindDeviceContext(hdc);
    if (W == nullptr) return FALSE;
    WebFramePresented();
    WebYieldFrame();
    return TRUE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    Window* W = FindWindow(hWnd);
    if (W == nullptr) return FALSE;
    BOOL WasVisible = W->Shown ? TRUE : FALSE;
    W->Shown = nCmdShow != 0;  // SW_HIDE is 0
    WebShowCanvas(W->Shown ? 1 : 0);
    // Windows sends the first WM_SIZE when a window is first shown.
    if (W->Shown && !W->EverShown) {
        W->EverShown = true;
        int Width = 0, Height = 0;
        WebClientSize(Width, Height);
        WebSendMessage(hWnd, WM_SIZE, WebSizeRestored, WebSizeParam(Width, Height));
    }
    return WasVisible;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) { return FindWindow(hWnd) != nullptr ? TRUE : FALSE; }

HWND WINAPI SetFocus(HWND hWnd)
{
    HWND Previous = FocusWindow;
    Window* W = FindWindow(hWnd);
    if (hWnd != nullptr && W == nullptr) return nullptr;
    if (W != nullptr) WebFocusCanvas();
    FocusWindow = hWnd;
    return Previous;
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    if (FindWindow(hWnd) == nullptr) return FALSE;
    WebSetTitle(lpString != nullptr ? lpString : "");
    return TRUE;
}

}  // extern "C"
