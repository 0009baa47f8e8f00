#include "tests/support/fake_win32.h"

#include <map>

namespace {

std::vector<std::string> CallLog;
std::vector<FakeWin32::Box> BoxLog;
std::map<std::string, std::vector<int>> PendingFailures;  // countdowns per function
std::vector<void (*)()>& ResetHooks()
{
    static std::vector<void (*)()> Hooks;
    return Hooks;
}

}  // namespace

namespace FakeWin32 {

void Reset()
{
    CallLog.clear();
    BoxLog.clear();
    PendingFailures.clear();
    for (void (*Hook)() : ResetHooks()) Hook();
}

void AddResetHook(void (*Hook)()) { ResetHooks().push_back(Hook); }

const std::vector<std::string>& Calls() { return CallLog; }
void Record(const std::string& Line) { CallLog.push_back(Line); }

void FailCall(const std::string& Function, int Occurrence) { PendingFailures[Function].push_back(Occurrence); }

bool ShouldFail(const char* Function)
{
    auto Found = PendingFailures.find(Function);
    if (Found == PendingFailures.end()) return false;
    bool Fail = false;
    std::vector<int>& Countdowns = Found->second;
    for (size_t I = 0; I < Countdowns.size();) {
        Countdowns[I]--;
        if (Countdowns[I] == 0) {
            Fail = true;
            Countdowns.erase(Countdowns.begin() + static_cast<long>(I));
        } else {
            I++;
        }
    }
    return Fail;
}

const std::vector<Box>& Boxes() { return BoxLog; }

}  // namespace FakeWin32

extern "C" {

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    FakeWin32::Record(std::string("MessageBoxA(") + lpCaption + ": " + lpText + ")");
    BoxLog.push_back(FakeWin32::Box{lpText, lpCaption, uType, hWnd});
    return IDOK;
}

void WINAPI ExitProcess(UINT uExitCode)
{
    FakeWin32::Record("ExitProcess(" + std::to_string(uExitCode) + ")");
    throw FakeWin32::ProcessExit{uExitCode};
}

}  // extern "C"
