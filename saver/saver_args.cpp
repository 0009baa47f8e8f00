// The screensaver's command line, in the Windows forms and the XScreenSaver flags.

#include "saver/saver_args.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

// A window handle in decimal, as Windows passes it; 0 when there is none or
// it does not fit 32 bits (a handle no window has).
HWND ParseHandle(const char* Text)
{
    while (IsBlank(*Text) || *Text == ':') Text++;
    uint64_t Value = 0;
    int Digits = 0;
    while (*Text >= '0' && *Text <= '9') {
        Value = Value * 10 + static_cast<uint64_t>(*Text - '0');
        if (Value > 0xFFFFFFFFu) return nullptr;
        Text++;
        Digits++;
    }
    if (Digits == 0) return nullptr;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(Value));
}

// An X window id as XScreenSaver passes it: hex with 0x, or decimal.
HWND ParseWindowId(const char* Text)
{
    if (Text == nullptr || *Text == '\0') return nullptr;
    char* End = nullptr;
    unsigned long long Value = strtoull(Text, &End, 0);
    if (End == Text || *End != '\0' || Value == 0 || Value > 0xFFFFFFFFu) return nullptr;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(Value));
}

bool IsFlag(const char* Arg, const char* Name)
{
    if (Arg[0] != '-') return false;
    const char* Body = Arg[1] == '-' ? Arg + 2 : Arg + 1;
    return strcmp(Body, Name) == 0;
}

}  // namespace

SaverArgs ParseSaverCommandLine(const char* CommandLine)
{
    SaverArgs Args = {SaverSettings, nullptr, false, false};
    const char* Text = CommandLine != nullptr ? CommandLine : "";
    while (IsBlank(*Text)) Text++;
    // Double-clicked, or "Configure" on old Windows: the settings.
    if (*Text == '\0') return Args;
    if (*Text != '/' && *Text != '-') return Args;
    Text++;
    switch (*Text) {
    case 'c': case 'C':
        Args.Window = ParseHandle(Text + 1);
        return Args;
    case 'p': case 'P':
    case 'l': case 'L':  // the preview's older name
        Args.Window = ParseHandle(Text + 1);
        Args.Mode = Args.Window != nullptr ? SaverPreview : SaverIgnored;
        return Args;
    case 's': case 'S':
        Args.Mode = SaverRun;
        return Args;
    case 'a': case 'A':  // the Windows 9x password dialog: not ours to show
        Args.Mode = SaverIgnored;
        return Args;
    default:
        return Args;
    }
}

SaverArgs ParseXScreenSaverArgs(int Count, const char* const* Args, const char* ScreensaverWindow)
{
    // A mode started by hand opens a window of its own, as the daemon's
    // other modes do.
    SaverArgs Result = {SaverWindowed, nullptr, false, false};
    for (int Index = 1; Index < Count; Index++) {
        const char* Arg = Args[Index];
        if (IsFlag(Arg, "root")) {
            Result.Mode = SaverPreview;
            Result.Window = ParseWindowId(ScreensaverWindow);
            Result.OnDesktop = Result.Window == nullptr;
        } else if (IsFlag(Arg, "window-id") && Index + 1 < Count) {
            Result.Window = ParseWindowId(Args[++Index]);
            if (Result.Window == nullptr) return SaverArgs{SaverUsage, nullptr, false, false};
            Result.Mode = SaverPreview;
            Result.OnDesktop = false;
        } else if (IsFlag(Arg, "window")) {
            Result.Mode = SaverWindowed;
            Result.Window = nullptr;
            Result.OnDesktop = false;
        } else if (IsFlag(Arg, "fps")) {
            Result.ShowRate = true;
        } else {
            return SaverArgs{SaverUsage, nullptr, false, false};
        }
    }
    return Result;
}
