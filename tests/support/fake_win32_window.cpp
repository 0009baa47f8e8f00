#include "tests/support/fake_win32_window.h"

#include <cstdio>
#include <cstring>
#include <deque>

#include "tests/support/fake_win32.h"

namespace {

bool Registered;
WNDCLASSA Class;
char ClassNameCopy[256];
DEVMODEA DisplayMode;
PIXELFORMATDESCRIPTOR ChooseRequest;
PIXELFORMATDESCRIPTOR SetRequest;
std::string Title;
int CursorCount;
LONG DisplayChangeResult;
LRESULT DefProcResult;
std::deque<MSG> Queue;
std::deque<DWORD> ScriptedTicks;
DWORD LastTick;
std::function<void(int)> SwapStep;
int SwapCount;
int PeekCount;
int PeekLimit;

void ResetWindowArea()
{
    Registered = false;
    std::memset(&Class, 0, sizeof Class);
    ClassNameCopy[0] = '\0';
    std::memset(&DisplayMode, 0, sizeof DisplayMode);
    std::memset(&ChooseRequest, 0, sizeof ChooseRequest);
    std::memset(&SetRequest, 0, sizeof SetRequest);
    Title.clear();
    CursorCount = 0;
    DisplayChangeResult = DISP_CHANGE_SUCCESSFUL;
    DefProcResult = 0;
    Queue.clear();
    ScriptedTicks.clear();
    LastTick = 0;
    SwapStep = nullptr;
    SwapCount = 0;
    PeekCount = 0;
    PeekLimit = 100000;
}

const bool HookAdded = (FakeWin32::AddResetHook(ResetWindowArea), ResetWindowArea(), true);

std::string Hex(unsigned long long Value)
{
    char Text[32];
    std::snprintf(Text, sizeof Text, "0x%llx", Value);
    return Text;
}

std::string Handle(const void* Value)
{
    if (Value == nullptr) return "NULL";
    if (Value == FakeWin32::Instance) return "Instance";
    if (Value == FakeWin32::Cursor) return "Cursor";
    if (Value == FakeWin32::Window) return "Window";
    if (Value == FakeWin32::DC) return "DC";
    if (Value == FakeWin32::RC) return "RC";
    return Hex(reinterpret_cast<uintptr_t>(Value));
}

std::string Text(LPCSTR Value)
{
    if (Value == nullptr) return "NULL";
    // Resource identifiers (MAKEINTRESOURCE) are small integers, not text.
    if (reinterpret_cast<uintptr_t>(Value) < 0x10000) return std::to_string(reinterpret_cast<uintptr_t>(Value));
    return Value;
}

std::string Bool(BOOL Value) { return Value ? "TRUE" : "FALSE"; }

std::string MessageArgs(const MSG& Message)
{
    return Handle(Message.hwnd) + ", " + Hex(Message.message) + ", " + std::to_string(Message.wParam) + ", " +
           std::to_string(Message.lParam);
}

}  // namespace

namespace FakeWin32 {

bool ClassRegistered() { return Registered; }
const WNDCLASSA& RegisteredClass() { return Class; }
const DEVMODEA& RequestedDisplayMode() { return DisplayMode; }
const PIXELFORMATDESCRIPTOR& ChosenFormatRequest() { return ChooseRequest; }
const PIXELFORMATDESCRIPTOR& SetFormatRequest() { return SetRequest; }
std::string WindowTitle() { return Title; }
int CursorDisplayCount() { return CursorCount; }
void SetDisplayChangeResult(LONG Result) { DisplayChangeResult = Result; }
void SetDefWindowProcResult(LRESULT Result) { DefProcResult = Result; }

void QueueMessage(HWND Target, UINT Message, WPARAM wParam, LPARAM lParam)
{
    MSG Entry;
    std::memset(&Entry, 0, sizeof Entry);
    Entry.hwnd = Target;
    Entry.message = Message;
    Entry.wParam = wParam;
    Entry.lParam = lParam;
    Queue.push_back(Entry);
}

size_t QueuedMessageCount() { return Queue.size(); }

void ScriptTicks(std::initializer_list<DWORD> Ticks)
{
    for (DWORD Tick : Ticks) ScriptedTicks.push_back(Tick);
}

void SetTickCount(DWORD Tick)
{
    ScriptedTicks.clear();
    LastTick = Tick;
}

void OnSwapBuffers(std::function<void(int Frame)> Step) { SwapStep = std::move(Step); }
void SetPeekLimit(int Limit) { PeekLimit = Limit; }

}  // namespace FakeWin32

extern "C" {

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    FakeWin32::Record("GetModuleHandleA(" + Text(lpModuleName) + ")");
    if (FakeWin32::ShouldFail("GetModuleHandleA")) return nullptr;
    return FakeWin32::Instance;
}

DWORD WINAPI GetTickCount(void)
{
    FakeWin32::Record("GetTickCount()");
    if (!ScriptedTicks.empty()) {
        LastTick = ScriptedTicks.front();
        ScriptedTicks.pop_front();
    }
    return LastTick;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    FakeWin32::Record("LoadCursorA(" + Handle(hInstance) + ", " + Text(lpCursorName) + ")");
    if (FakeWin32::ShouldFail("LoadCursorA")) return nullptr;
    return FakeWin32::Cursor;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass)
{
    FakeWin32::Record("RegisterClassA(" + Text(lpWndClass->lpszClassName) + ")");
    Class = *lpWndClass;
    // Keep the name: the caller's text need not outlive the call.
    std::snprintf(ClassNameCopy, sizeof ClassNameCopy, "%s", Text(lpWndClass->lpszClassName).c_str());
    Class.lpszClassName = ClassNameCopy;
    if (FakeWin32::ShouldFail("RegisterClassA")) return 0;
    Registered = true;
    return FakeWin32::ClassAtom;
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance)
{
    FakeWin32::Record("UnregisterClassA(" + Text(lpClassName) + ", " + Handle(hInstance) + ")");
    if (FakeWin32::ShouldFail("UnregisterClassA")) return FALSE;
    Registered = false;
    return TRUE;
}

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* lpDevMode, DWORD dwFlags)
{
    if (lpDevMode == nullptr) {
        FakeWin32::Record("ChangeDisplaySettingsA(NULL, " + std::to_string(dwFlags) + ")");
    } else {
        DisplayMode = *lpDevMode;
        FakeWin32::Record("ChangeDisplaySettingsA(" + std::to_string(lpDevMode->dmPelsWidth) + "x" +
                          std::to_string(lpDevMode->dmPelsHeight) + "x" + std::to_string(lpDevMode->dmBitsPerPel) +
                          ", " + std::to_string(dwFlags) + ")");
    }
    if (FakeWin32::ShouldFail("ChangeDisplaySettingsA")) return DISP_CHANGE_FAILED;
    return DisplayChangeResult;
}

int WINAPI ShowCursor(BOOL bShow)
{
    FakeWin32::Record("ShowCursor(" + Bool(bShow) + ")");
    CursorCount += bShow ? 1 : -1;
    return CursorCount;
}

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam)
{
    FakeWin32::Record("CreateWindowExA(" + Hex(dwExStyle) + ", " + Text(lpClassName) + ", " + Text(lpWindowName) +
                      ", " + Hex(dwStyle) + ", " + std::to_string(X) + ", " + std::to_string(Y) + ", " +
                      std::to_string(nWidth) + ", " + std::to_string(nHeight) + ", " + Handle(hWndParent) + ", " +
                      Handle(hMenu) + ", " + Handle(hInstance) + ", " + Handle(lpParam) + ")");
    if (FakeWin32::ShouldFail("CreateWindowExA")) return nullptr;
    Title = Text(lpWindowName);
    return FakeWin32::Window;
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    FakeWin32::Record("DestroyWindow(" + Handle(hWnd) + ")");
    if (FakeWin32::ShouldFail("DestroyWindow")) return FALSE;
    return TRUE;
}

HDC WINAPI GetDC(HWND hWnd)
{
    FakeWin32::Record("GetDC(" + Handle(hWnd) + ")");
    if (FakeWin32::ShouldFail("GetDC")) return nullptr;
    return FakeWin32::DC;
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC)
{
    FakeWin32::Record("ReleaseDC(" + Handle(hWnd) + ", " + Handle(hDC) + ")");
    if (FakeWin32::ShouldFail("ReleaseDC")) return 0;
    return 1;
}

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    FakeWin32::Record("SetTimer(" + Handle(hWnd) + ", " + std::to_string(nIDEvent) + ", " + std::to_string(uElapse) +
                      ", " + (lpTimerFunc ? "proc" : "NULL") + ")");
    if (FakeWin32::ShouldFail("SetTimer")) return 0;
    return nIDEvent;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    FakeWin32::Record("ShowWindow(" + Handle(hWnd) + ", " + std::to_string(nCmdShow) + ")");
    return FALSE;  // the window was hidden before
}

BOOL WINAPI SetForegroundWindow(HWND hWnd)
{
    FakeWin32::Record("SetForegroundWindow(" + Handle(hWnd) + ")");
    return FakeWin32::ShouldFail("SetForegroundWindow") ? FALSE : TRUE;
}

HWND WINAPI SetFocus(HWND hWnd)
{
    FakeWin32::Record("SetFocus(" + Handle(hWnd) + ")");
    return nullptr;  // no window had the focus
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    FakeWin32::Record("SetWindowTextA(" + Handle(hWnd) + ", " + Text(lpString) + ")");
    if (FakeWin32::ShouldFail("SetWindowTextA")) return FALSE;
    Title = Text(lpString);
    return TRUE;
}

BOOL WINAPI PeekMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    FakeWin32::Record("PeekMessageA(" + Handle(hWnd) + ", " + std::to_string(wMsgFilterMin) + ", " +
                      std::to_string(wMsgFilterMax) + ", " + std::to_string(wRemoveMsg) + ")");
    PeekCount++;
    if (PeekCount > PeekLimit) throw FakeWin32::RunawayLoop{};
    if (FakeWin32::ShouldFail("PeekMessageA") || Queue.empty()) return FALSE;
    *lpMsg = Queue.front();
    if (wRemoveMsg & PM_REMOVE) Queue.pop_front();
    return TRUE;
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg)
{
    FakeWin32::Record("TranslateMessage(" + Handle(lpMsg->hwnd) + ", " + Hex(lpMsg->message) + ")");
    return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg)
{
    FakeWin32::Record("DispatchMessageA(" + MessageArgs(*lpMsg) + ")");
    // Thread messages have no window and so no procedure to go to.
    if (lpMsg->hwnd == nullptr || !Registered || Class.lpfnWndProc == nullptr) return 0;
    return Class.lpfnWndProc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    MSG Message;
    std::memset(&Message, 0, sizeof Message);
    Message.hwnd = hWnd;
    Message.message = Msg;
    Message.wParam = wParam;
    Message.lParam = lParam;
    FakeWin32::Record("DefWindowProcA(" + MessageArgs(Message) + ")");
    return DefProcResult;
}

void WINAPI PostQuitMessage(int nExitCode)
{
    FakeWin32::Record("PostQuitMessage(" + std::to_string(nExitCode) + ")");
    FakeWin32::QueueMessage(nullptr, WM_QUIT, static_cast<WPARAM>(nExitCode), 0);
}

int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* ppfd)
{
    FakeWin32::Record("ChoosePixelFormat(" + Handle(hdc) + ")");
    ChooseRequest = *ppfd;
    if (FakeWin32::ShouldFail("ChoosePixelFormat")) return 0;
    return FakeWin32::PixelFormatIndex;
}

BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* ppfd)
{
    FakeWin32::Record("SetPixelFormat(" + Handle(hdc) + ", " + std::to_string(format) + ")");
    SetRequest = *ppfd;
    if (FakeWin32::ShouldFail("SetPixelFormat")) return FALSE;
    return TRUE;
}

BOOL WINAPI SwapBuffers(HDC hdc)
{
    FakeWin32::Record("SwapBuffers(" + Handle(hdc) + ")");
    BOOL Result = FakeWin32::ShouldFail("SwapBuffers") ? FALSE : TRUE;
    SwapCount++;
    if (SwapStep) SwapStep(SwapCount);
    return Result;
}

HGLRC WINAPI wglCreateContext(HDC hdc)
{
    FakeWin32::Record("wglCreateContext(" + Handle(hdc) + ")");
    if (FakeWin32::ShouldFail("wglCreateContext")) return nullptr;
    return FakeWin32::RC;
}

BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc)
{
    FakeWin32::Record("wglMakeCurrent(" + Handle(hdc) + ", " + Handle(hglrc) + ")");
    if (FakeWin32::ShouldFail("wglMakeCurrent")) return FALSE;
    return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC hglrc)
{
    FakeWin32::Record("wglDeleteContext(" + Handle(hglrc) + ")");
    if (FakeWin32::ShouldFail("wglDeleteContext")) return FALSE;
    return TRUE;
}

}  // extern "C"
