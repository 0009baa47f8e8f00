// The screensaver's options: defaults, names, the per-user registry key,
// and putting the renderer into them.

#include "saver/saver_options.h"

#include <cstring>

#include "common/shared_state.h"
#include "iso/lattice.h"
#include "platform/win32.h"
#include "render/render_state.h"

namespace {

// Carries the saver's choices between the per-user registry and the running renderer. Reading
// starts from the defaults and replaces only what passes its check, so a missing or damaged value
// costs just that one setting. The key holds a frame rate where the options hold a period, so both
// directions go through the paired conversions. Applying works through the renderer's shared key
// and grid state, and SaverMain does it after the window is made and before the first frame. Speed
// is neither stored nor read back.
const char OptionsKey[] = "Software\\Glimmerax\\Saver";
// In the order of SaverLook: the index is cast to the look, and the registry keeps that number, so
// reordering would change what a stored choice means. Each look needs a name, as LookFromName
// compares every entry.
const char* const LookNames[LookCount] = {"chrome", "shaded", "flat", "wireframe"};

// A DWORD value of the key, or false when it is missing or not a DWORD.
bool ReadNumber(HKEY Key, const char* Name, DWORD& Value)
{
    DWORD Type = 0, Size = sizeof Value, Read = 0;
    LONG Result = RegQueryValueExA(Key, Name, nullptr, &Type, reinterpret_cast<BYTE*>(&Read), &Size);
    // Size now holds the stored length. Value is written only after this check, so the caller's
    // value survives a failure.
    if (Result != ERROR_SUCCESS || Type != REG_DWORD || Size != sizeof Read) return false;
    Value = Read;
    return true;
}

bool WriteNumber(HKEY Key, const char* Name, DWORD Value)
{
    return RegSetValueExA(Key, Name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Value), sizeof Value) ==
           ERROR_SUCCESS;
}

// A path kept as its UTF-8 bytes in a REG_BINARY value, so that a name in
// any language survives whatever the system's code page. An empty value is
// the built-in picture.
void ReadPath(HKEY Key, const char* Name, char (&Path)[SaverPicturePathBytes])
{
    char Read[SaverPicturePathBytes] = {};
    // One byte is held back for the terminator, which the stored bytes lack. A longer value makes
    // the query fail, and Path keeps what it had.
    DWORD Type = 0, Size = sizeof Read - 1;
    LONG Result = RegQueryValueExA(Key, Name, nullptr, &Type, reinterpret_cast<BYTE*>(Read), &Size);
    // A zero byte inside would cut the path short and name another file, so such a value is
    // refused whole.
    if (Result != ERROR_SUCCESS || Type != REG_BINARY || Size >= sizeof Read || memchr(Read, 0, Size) != nullptr) return;
    Read[Size] = '\0';
    SetPicturePath(Path, Read);
}

bool WritePath(HKEY Key, const char* Name, const char* Path)
{
    // Stored without its terminator; an empty path becomes a value of no bytes, which ReadPath
    // turns back into an empty path.
    return RegSetValueExA(Key, Name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(Path),
                          static_cast<DWORD>(strlen(Path))) == ERROR_SUCCESS;
}

// One option key of the program, pressed and applied as between two frames.
void PressKey(int VirtualKey)
{
    Keys[VirtualKey] = true;
    HandleKeys();
}

}  // namespace

SaverOptions DefaultSaverOptions()
{
    // The picture paths aren't listed and so start out empty, which means the built-in pictures.
    return SaverOptions{LookChrome, DefaultResolution, false, DefaultFramePeriod, 1.0, false, 0};
}

bool LookFromName(const char* Name, SaverLook& Look)
{
    if (Name == nullptr) return false;
    for (int Index = 0; Index < LookCount; Index++) {
        if (strcmp(Name, LookNames[Index]) == 0) {
            Look = static_cast<SaverLook>(Index);
            return true;
        }
    }
    return false;
}

// The target is emptied first, so a path that is too long leaves the built-in picture and not the
// earlier choice. Null succeeds, as a request for the built-in picture. The length test leaves
// room for the terminator.
bool SetPicturePath(char (&Target)[SaverPicturePathBytes], const char* Path)
{
    Target[0] = '\0';
    if (Path == nullptr || strlen(Path) >= SaverPicturePathBytes) return Path == nullptr;
    strcpy(Target, Path);
    return true;
}

const char* LookName(SaverLook Look) { return Look >= 0 && Look < LookCount ? LookNames[Look] : "chrome"; }

// Adding half the divisor rounds to the nearest. 30 frames a second give 1000015 / 30 = 33333
// microseconds, and RateOfFramePeriod takes that back to 1016666 / 33333 = 30. Zero stays zero
// both ways, which also avoids the division.
uint32_t FramePeriodOfRate(uint32_t FramesPerSecond)
{
    if (FramesPerSecond == 0) return 0;
    return (1000000u + FramesPerSecond / 2) / FramesPerSecond;
}

uint32_t RateOfFramePeriod(uint32_t FramePeriod)
{
    if (FramePeriod == 0) return 0;
    return (1000000u + FramePeriod / 2) / FramePeriod;
}

SaverOptions ReadSaverOptions()
{
    SaverOptions Options = DefaultSaverOptions();
    HKEY Key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, OptionsKey, 0, KEY_READ, &Key) != ERROR_SUCCESS) return Options;
    DWORD Value = 0;
    // Checked before the cast, so no number outside the looks becomes a SaverLook.
    if (ReadNumber(Key, "Look", Value) && Value < LookCount) Options.Look = static_cast<SaverLook>(Value);
    if (ReadNumber(Key, "Resolution", Value) && Value >= static_cast<DWORD>(MinGridSize) &&
        Value <= static_cast<DWORD>(MaxGridSize)) {
        Options.Resolution = static_cast<int32_t>(Value);
    }
    if (ReadNumber(Key, "ShowRate", Value) && Value <= 1) Options.ShowRate = Value == 1;
    if (ReadNumber(Key, "MaxFrameRate", Value) && Value >= MinFrameRateCap && Value <= MaxFrameRateCap) {
        Options.FramePeriod = FramePeriodOfRate(Value);
    }
    if (ReadNumber(Key, "SameOpening", Value) && Value <= 1) Options.SameOpening = Value == 1;
    // Read whether or not SameOpening is set, so the time is kept while the choice is off.
    if (ReadNumber(Key, "OpeningTime", Value) && Value <= MaxOpeningTime) Options.OpeningTime = Value;
    ReadPath(Key, "ChromePicture", Options.ChromePicture);
    ReadPath(Key, "BackdropPicture", Options.BackdropPicture);
    RegCloseKey(Key);
    return Options;
}

bool WriteSaverOptions(const SaverOptions& Options)
{
    HKEY Key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, OptionsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &Key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    uint32_t Rate = RateOfFramePeriod(Options.FramePeriod);
    // Held to the range ReadSaverOptions accepts; a rate outside it would be ignored at the next
    // read.
    if (Rate < MinFrameRateCap) Rate = MinFrameRateCap;
    if (Rate > MaxFrameRateCap) Rate = MaxFrameRateCap;
    // Stops at the first value that fails, with those before it already written; the key is closed
    // either way.
    bool Written = WriteNumber(Key, "Look", static_cast<DWORD>(Options.Look)) &&
                   WriteNumber(Key, "Resolution", static_cast<DWORD>(Options.Resolution)) &&
                   WriteNumber(Key, "ShowRate", Options.ShowRate ? 1 : 0) && WriteNumber(Key, "MaxFrameRate", Rate) &&
                   WriteNumber(Key, "SameOpening", Options.SameOpening ? 1 : 0) &&
                   WriteNumber(Key, "OpeningTime", Options.OpeningTime <= MaxOpeningTime ? Options.OpeningTime : 0) &&
                   WritePath(Key, "ChromePicture", Options.ChromePicture) &&
                   WritePath(Key, "BackdropPicture", Options.BackdropPicture);
    RegCloseKey(Key);
    return Written;
}

// Sets only the look and the resolution; RunSaverFrames takes the pacing, the rate display and the
// time line from the options itself. Chrome presses no key, so this counts on the renderer still
// having its starting look.
void ApplySaverOptions(const SaverOptions& Options)
{
    switch (Options.Look) {
    case LookShaded:
        PressKey('E');
        break;
    case LookFlat:
        PressKey('E');
        PressKey('S');
        break;
    case LookWireframe:
        PressKey('W');
        break;
    default:
        break;
    }
    if (Options.Resolution != GridSize && Options.Resolution >= MinGridSize && Options.Resolution <= MaxGridSize) {
        // BuildLattice takes no argument, so the new size must be in GridSize before the call. An
        // unchanged size skips the rebuild, and one out of range leaves the lattice as it is.
        GridSize = Options.Resolution;
        BuildLattice();
    }
}
