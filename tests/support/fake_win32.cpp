// The fake Win32's core: the call log, failure injection, the reset of every
// area, and how the areas print their arguments.

#include "tests/support/fake_win32.h"

#include <cstdio>
#include <map>

namespace {

std::vector<std::string> CallLog;
// One function may have several countdowns running, each counted from the FailCall that added it.
std::map<std::string, std::vector<int>> PendingFailures;  // countdowns per function
// A static inside the function is built on first use, so a hook can be added from another file's
// static initialiser whatever the order.
std::vector<void (*)()>& ResetHooks()
{
    static std::vector<void (*)()> Hooks;
    return Hooks;
}

}  // namespace

namespace FakeWin32 {

// Clears the log and the pending failures; the hooks themselves stay registered for the next
// reset.
void Reset()
{
    CallLog.clear();
    PendingFailures.clear();
    for (void (*Hook)() : ResetHooks()) Hook();
}

void AddResetHook(void (*Hook)()) { ResetHooks().push_back(Hook); }

// This is the live log, not a copy: later calls show up in it and Reset empties it.
const std::vector<std::string>& Calls() { return CallLog; }

std::vector<std::string> CallsNamed(const std::vector<std::string>& Names)
{
    std::vector<std::string> Found;
    for (const std::string& Call : CallLog) {
        for (const std::string& Name : Names) {
            // Including the bracket demands the whole name, so "Foo" does not match "FooEx(1)".
            if (Call.compare(0, Name.size() + 1, Name + "(") == 0) {
                Found.push_back(Call);
                // A call is listed once even if Names repeats a name, and the result keeps the
                // order of the log.
                break;
            }
        }
    }
    return Found;
}
void Record(const std::string& Line) { CallLog.push_back(Line); }

// Occurrence counts from 1, the next call. Adding 1 and 3 fails the first and third calls from
// now.
void FailCall(const std::string& Function, int Occurrence) { PendingFailures[Function].push_back(Occurrence); }

// Asking is what counts as a call, so a fake should ask once per call.
bool ShouldFail(const char* Function)
{
    auto Found = PendingFailures.find(Function);
    if (Found == PendingFailures.end()) return false;
    bool Fail = false;
    std::vector<int>& Countdowns = Found->second;
    for (size_t I = 0; I < Countdowns.size();) {
        // All countdowns move on every call, even after one has fired, or the later ones would
        // come due too late.
        Countdowns[I]--;
        if (Countdowns[I] == 0) {
            Fail = true;
            // The next countdown slides into this slot, so the index stays put.
            Countdowns.erase(Countdowns.begin() + static_cast<long>(I));
        } else {
            I++;
        }
    }
    return Fail;
}

std::string HexArg(unsigned long long Value)
{
    char Text[32];
    std::snprintf(Text, sizeof Text, "0x%llx", Value);
    return Text;
}

std::string HandleArg(const void* Value)
{
    if (Value == nullptr) return "NULL";
    if (Value == Instance) return "Instance";
    if (Value == Cursor) return "Cursor";
    if (Value == Window) return "Window";
    if (Value == DC) return "DC";
    if (Value == RC) return "RC";
    if (Value == Parent) return "Parent";
    if (Value == Desktop) return "Desktop";
    return HexArg(reinterpret_cast<uintptr_t>(Value));
}

std::string TextArg(LPCSTR Value)
{
    if (Value == nullptr) return "NULL";
    // Resource identifiers (MAKEINTRESOURCE) are small integers, not text.
    if (reinterpret_cast<uintptr_t>(Value) < 0x10000) return std::to_string(reinterpret_cast<uintptr_t>(Value));
    return Value;
}

std::string Utf8Of(LPCWSTR Value)
{
    std::string Out;
    for (LPCWSTR C = Value; C != nullptr && *C != 0; C++) {
        uint32_t Code = *C;
        // A surrogate pair joins into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. Looking at C[1] is within bounds, as at worst it is the terminator.
        if (Code >= 0xD800 && Code <= 0xDBFF && C[1] >= 0xDC00 && C[1] <= 0xDFFF) {
            Code = 0x10000 + ((Code - 0xD800) << 10) + (*++C - 0xDC00);
        } else if (Code >= 0xD800 && Code <= 0xDFFF) {
            // A surrogate without its partner becomes the replacement character.
            Code = 0xFFFD;
        }
        // Extra is the number of continuation bytes. 0x20AC needs two: lead E2, then 82 and AC,
        // six bits each from the top.
        int Extra = Code < 0x80 ? 0 : Code < 0x800 ? 1 : Code < 0x10000 ? 2 : 3;
        static const unsigned char Lead[4] = {0, 0xC0, 0xE0, 0xF0};
        Out += static_cast<char>(Extra == 0 ? Code : Lead[Extra] | (Code >> (6 * Extra)));
        for (int Shift = 6 * (Extra - 1); Shift >= 0; Shift -= 6) Out += static_cast<char>(0x80 | ((Code >> Shift) & 0x3F));
    }
    return Out;
}

std::u16string WideOf(const std::string& Utf8)
{
    std::u16string Out;
    for (size_t At = 0; At < Utf8.size();) {
        unsigned char Byte = static_cast<unsigned char>(Utf8[At]);
        int Extra = Byte < 0x80 ? 0 : Byte >= 0xF0 ? 3 : Byte >= 0xE0 ? 2 : 1;
        // The mask strips the length marker from the lead byte, leaving 5, 4 or 3 bits for one,
        // two or three continuation bytes.
        uint32_t Code = Extra == 0 ? Byte : Byte & (0x3F >> Extra);
        // The size check ends a sequence cut off by the end of the text.
        for (int I = 1; I <= Extra && At + I < Utf8.size(); I++) Code = (Code << 6) | (Utf8[At + I] & 0x3F);
        At += Extra + 1;
        if (Code >= 0x10000) {
            // Code points past 0xFFFF split into two units: 0x1F600 gives D83D, then DE00.
            Out += static_cast<char16_t>(0xD800 + ((Code - 0x10000) >> 10));
            Out += static_cast<char16_t>(0xDC00 + ((Code - 0x10000) & 0x3FF));
        } else {
            Out += static_cast<char16_t>(Code);
        }
    }
    return Out;
}

}  // namespace FakeWin32
