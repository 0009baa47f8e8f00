// Saver side of the fake Win32: a scripted virtual screen, window sizes,
// module name and mutex, each call logged.

#include "tests/support/fake_win32.h"

#include <cstring>
#include <map>

using FakeWin32::HandleArg;
using FakeWin32::TextArg;

namespace {

// Plays the system around a screen saver: screen metrics, window sizes, module path, current
// folder, mutex and clock. Tests set the variables below through the FakeWin32 setters, and the
// Win32 functions read them back. ClientSizes does double duty, as a window exists exactly while
// it has an entry there. MoveWindow, SetCurrentDirectoryA and CreateMutexA also write state, so
// later calls see their effect until the next reset.
struct Size {
    int Width, Height;
};
int ScreenLeft, ScreenTop, ScreenWidth, ScreenHeight;
std::map<HWND, Size> ClientSizes;
std::string ModuleName;
std::string Directory;
bool MutexTaken;
DWORD LastError;
uint64_t SystemTime;

void ResetSaverArea()
{
    ScreenLeft = 0, ScreenTop = 0, ScreenWidth = 1024, ScreenHeight = 768;
    ClientSizes.clear();
    ClientSizes[FakeWin32::Window] = Size{1024, 768};
    ClientSizes[FakeWin32::Desktop] = Size{1024, 768};
    ModuleName = "C:\\Saver\\glimmerax.scr";
    Directory.clear();
    MutexTaken = false;
    LastError = 0;
    SystemTime = 0;
}

// Besides registering the hook, this runs the reset once, since defaults such as the screen size
// are not zero and must hold before a first Reset(). It has to stand below the variables it fills:
// they are constructed in order of definition.
const bool HookAdded = (FakeWin32::AddResetHook(ResetSaverArea), ResetSaverArea(), true);

}  // namespace

namespace FakeWin32 {

void SetVirtualScreen(int Left, int Top, int Width, int Height)
{
    ScreenLeft = Left, ScreenTop = Top, ScreenWidth = Width, ScreenHeight = Height;
}
void SetClientSize(HWND Window, int Width, int Height) { ClientSizes[Window] = Size{Width, Height}; }
void ForgetWindow(HWND Window) { ClientSizes.erase(Window); }
void SetModuleFileName(const std::string& Path) { ModuleName = Path; }
std::string CurrentDirectory() { return Directory; }
void SetMutexTaken(bool Taken) { MutexTaken = Taken; }
void SetSystemTime(uint64_t FileTime) { SystemTime = FileTime; }

}  // namespace FakeWin32

extern "C" {

// Cuts the path as Windows does. The default path has 22 characters: with nSize 23 it fits and 22
// is returned; with nSize 10 the buffer gets the first 9 and a terminator, and 10 is returned. A
// result equal to nSize therefore means the path was cut.
DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    (void)HookAdded;
    FakeWin32::Record("GetModuleFileNameA(" + HandleArg(hModule) + ")");
    if (nSize == 0) return 0;
    size_t Copied = ModuleName.size() < nSize ? ModuleName.size() : nSize - 1;
    std::memcpy(lpFilename, ModuleName.data(), Copied);
    lpFilename[Copied] = '\0';
    return ModuleName.size() < nSize ? static_cast<DWORD>(Copied) : nSize;
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName)
{
    FakeWin32::Record("SetCurrentDirectoryA(" + TextArg(lpPathName) + ")");
    if (FakeWin32::ShouldFail("SetCurrentDirectoryA")) return FALSE;
    // Kept as the text given, with no relative path resolved; a failed call leaves the former
    // folder.
    Directory = TextArg(lpPathName);
    return TRUE;
}

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName)
{
    (void)lpMutexAttributes;
    (void)bInitialOwner;
    FakeWin32::Record("CreateMutexA(" + TextArg(lpName) + ")");
    // Cleared first, so that a caller reading GetLastError() after a success finds 0 unless the
    // mutex was already there.
    LastError = 0;
    if (FakeWin32::ShouldFail("CreateMutexA")) return nullptr;
    // Tested before the flag is set below: the first call after a reset leaves 0, a second one
    // ERROR_ALREADY_EXISTS. Both still return a handle, as Windows does, so the error code alone
    // tells them apart.
    if (MutexTaken) LastError = ERROR_ALREADY_EXISTS;
    MutexTaken = true;
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x60050));
}

DWORD WINAPI GetLastError(void)
{
    FakeWin32::Record("GetLastError()");
    return LastError;
}

void WINAPI GetSystemTimeAsFileTime(FILETIME* lpSystemTimeAsFileTime)
{
    FakeWin32::Record("GetSystemTimeAsFileTime()");
    // The cast keeps the low 32 bits; the shift below supplies the high ones.
    lpSystemTimeAsFileTime->dwLowDateTime = static_cast<DWORD>(SystemTime);
    lpSystemTimeAsFileTime->dwHighDateTime = static_cast<DWORD>(SystemTime >> 32);
}

int WINAPI GetSystemMetrics(int nIndex)
{
    FakeWin32::Record("GetSystemMetrics(" + std::to_string(nIndex) + ")");
    switch (nIndex) {
    case SM_XVIRTUALSCREEN: return ScreenLeft;
    case SM_YVIRTUALSCREEN: return ScreenTop;
    case SM_CXVIRTUALSCREEN: return ScreenWidth;
    case SM_CYVIRTUALSCREEN: return ScreenHeight;
    default: return 0;
    }
}

BOOL WINAPI GetClientRect(HWND hWnd, RECT* lpRect)
{
    FakeWin32::Record("GetClientRect(" + HandleArg(hWnd) + ")");
    auto Found = ClientSizes.find(hWnd);
    if (FakeWin32::ShouldFail("GetClientRect") || Found == ClientSizes.end()) return FALSE;
    *lpRect = RECT{0, 0, Found->second.Width, Found->second.Height};
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd)
{
    FakeWin32::Record("IsWindow(" + HandleArg(hWnd) + ")");
    return ClientSizes.count(hWnd) != 0 ? TRUE : FALSE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    (void)bRepaint;
    FakeWin32::Record("MoveWindow(" + HandleArg(hWnd) + ", " + std::to_string(X) + ", " + std::to_string(Y) + ", " +
                      std::to_string(nWidth) + ", " + std::to_string(nHeight) + ")");
    // The window must be known before the assignment below, which would otherwise bring an unknown
    // one to life.
    if (FakeWin32::ShouldFail("MoveWindow") || ClientSizes.count(hWnd) == 0) return FALSE;
    // The size given becomes the client size as it is, with no frame taken off; X and Y go to the
    // log alone.
    ClientSizes[hWnd] = Size{nWidth, nHeight};
    return TRUE;
}

HWND WINAPI GetDesktopWindow(void)
{
    FakeWin32::Record("GetDesktopWindow()");
    return FakeWin32::Desktop;
}

}  // extern "C"
