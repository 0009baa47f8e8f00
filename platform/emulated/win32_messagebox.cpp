// Message boxes of the emulated Windows: Windows' defaults, then the host's
// modal box with one OK button.

#include "platform/emulated/emulated_host.h"

extern "C" {

// Modal like its Windows namesake: returns once the box is closed. An
// owner that is not our window (a screensaver's parent) places nothing here.
int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    HWND Owner = hWnd != nullptr && hWnd == EmulatedWindow() ? hWnd : nullptr;
    // Windows captions an untitled box "Error".
    HostMessageBox(Owner, lpText != nullptr ? lpText : "", lpCaption != nullptr ? lpCaption : "Error", uType);
    return IDOK;
}

}  // extern "C"
