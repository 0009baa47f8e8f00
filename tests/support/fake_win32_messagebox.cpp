// Message boxes of the fake Win32: kept for the test to read, answered OK.

#include "tests/support/fake_win32.h"

namespace {

std::vector<FakeWin32::Box> BoxLog;

void ResetMessageBoxes() { BoxLog.clear(); }

const bool ResetHookRegistered = (FakeWin32::AddResetHook(&ResetMessageBoxes), true);

}  // namespace

namespace FakeWin32 {

const std::vector<Box>& Boxes() { return BoxLog; }

}  // namespace FakeWin32

extern "C" {

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    (void)ResetHookRegistered;
    FakeWin32::Record(std::string("MessageBoxA(") + lpCaption + ": " + lpText + ")");
    BoxLog.push_back(FakeWin32::Box{lpText, lpCaption, uType, hWnd});
    return IDOK;
}

}  // extern "C"
