// Files of the fake Win32: in-memory files read through handles, every open
// and read logged.

#include "tests/support/fake_win32.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// Serves file opens, reads, size queries and closes from a table of named byte vectors, so the
// code under test runs without a disk. A test fills Files; an open checks the name there and
// appends an OpenFile slot, whose number becomes the handle. ReadFile and GetFileSize go from the
// handle through FindHandle to the slot, then look its name up in Files again, so they see the
// contents of that moment. Closing just marks the slot. OpenLog and ReadLog keep the details of
// calls for the test, and ResetFiles empties all of this state.
struct OpenFile {
    std::string Name;
    size_t Position;
    bool Open;
};

std::map<std::string, std::vector<uint8_t>> Files;
std::map<std::string, uint64_t> ReportedSizes;
std::vector<std::string> NonFiles;
std::vector<OpenFile> Handles;  // handle value = index + 1, never reused until reset
std::vector<FakeWin32::FileOpen> OpenLog;
std::vector<FakeWin32::FileRead> ReadLog;

// Gives null for handle 0, a number past the last slot or a closed slot. INVALID_HANDLE_VALUE is
// -1, a huge number once unsigned, so it fails the range test too. The pointer leads into the
// Handles vector and is good only until the next open, which may move the slots.
OpenFile* FindHandle(HANDLE Handle)
{
    uintptr_t Index = reinterpret_cast<uintptr_t>(Handle);
    if (Index == 0 || Index > Handles.size()) return nullptr;
    OpenFile& File = Handles[Index - 1];
    return File.Open ? &File : nullptr;
}

void ResetFiles()
{
    Files.clear();
    ReportedSizes.clear();
    NonFiles.clear();
    Handles.clear();
    OpenLog.clear();
    ReadLog.clear();
}

// The comma expression registers the hook during static initialisation and leaves true as the
// value.
const bool ResetHookRegistered = (FakeWin32::AddResetHook(&ResetFiles), true);

}  // namespace

#if defined(_WIN32)
// The static runtime (winpthread, libstdc++, GoogleTest) calls the real
// CloseHandle through its import pointer. Defining that pointer here keeps the
// linker from pulling kernel32's stub for it, whose own CloseHandle would
// clash with the fake's; the pointer leads to the real function.
extern "C" __declspec(dllimport) void* __stdcall GetModuleHandleW(const wchar_t* ModuleName);
extern "C" __declspec(dllimport) void* __stdcall GetProcAddress(void* Module, const char* ProcName);

namespace {
typedef BOOL(WINAPI* CloseHandleFunction)(HANDLE);
CloseHandleFunction SystemCloseHandle = nullptr;  // no guarded static: the runtime's locks close handles

// The first call looks the real function up and later calls reuse the pointer. kernel32 is loaded
// in every Win32 process, so GetModuleHandleW is enough and nothing has to be released.
BOOL WINAPI CallSystemCloseHandle(HANDLE Object)
{
    if (SystemCloseHandle == nullptr) {
        SystemCloseHandle =
            reinterpret_cast<CloseHandleFunction>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CloseHandle"));
    }
    return SystemCloseHandle(Object);
}
}  // namespace

extern "C" {
// The asm label gives the variable the linker name of the 32-bit stdcall import; @4 is the size of
// its one HANDLE argument. The initial value is a constant address, so the pointer works before
// any constructor has run.
CloseHandleFunction ImportedCloseHandle __asm__("__imp__CloseHandle@4") = &CallSystemCloseHandle;
}
#endif

namespace FakeWin32 {

void AddFile(const std::string& Name, const std::vector<uint8_t>& Bytes) { Files[Name] = Bytes; }

bool AddFileFromDisk(const std::string& Name, const std::string& Path)
{
    std::ifstream Stream(Path, std::ios::binary);
    if (!Stream) return false;
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
    if (Stream.bad()) return false;
    Files[Name] = Bytes;
    return true;
}

void RemoveFile(const std::string& Name) { Files.erase(Name); }

void AddNonFile(const std::string& Name) { NonFiles.push_back(Name); }

void SetReportedFileSize(const std::string& Name, uint64_t Size) { ReportedSizes[Name] = Size; }

const std::vector<FileOpen>& FileOpens() { return OpenLog; }
const std::vector<FileRead>& FileReads() { return ReadLog; }

// Closed slots stay in Handles, so the vector's size would count them too; the flags have to be
// counted.
int OpenHandleCount()
{
    int Count = 0;
    for (const OpenFile& File : Handles) Count += File.Open ? 1 : 0;
    return Count;
}

}  // namespace FakeWin32

extern "C" {

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile)
{
    (void)ResetHookRegistered;
    std::string Name = lpFileName;
    FakeWin32::Record("CreateFileA(" + Name + ")");
    // Logged ahead of the checks below, so refused opens show up in FileOpens() as well. The two
    // pointer-like arguments are kept just as given or not given.
    OpenLog.push_back(FakeWin32::FileOpen{Name, dwDesiredAccess, dwShareMode, lpSecurityAttributes != nullptr,
                                          dwCreationDisposition, dwFlagsAndAttributes, hTemplateFile != nullptr});
    // Asked before the name is looked up, so an open of an unknown name also counts towards the
    // Occurrence given to FailCall.
    if (FakeWin32::ShouldFail("CreateFileA")) return INVALID_HANDLE_VALUE;
    for (const std::string& NonFile : NonFiles) {
        if (NonFile == Name) return INVALID_HANDLE_VALUE;
    }
    if (Files.find(Name) == Files.end()) return INVALID_HANDLE_VALUE;
    Handles.push_back(OpenFile{Name, 0, true});
    // The slot was just appended, so the new size is its index plus one: the first open gives 1,
    // and 0 is never handed out.
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(Handles.size()));
}

// Opens the file whose name is the UTF-8 of the UTF-16 one; a lone
// surrogate names nothing.
HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile)
{
    std::string Name = FakeWin32::Utf8Of(lpFileName);
    // These three bytes are U+FFFD in UTF-8, which Utf8Of writes for a lone surrogate. Finding
    // them makes the open fail even if a file was added under that very text.
    bool Whole = Name.find("\xEF\xBF\xBD") == std::string::npos;
    FakeWin32::Record("CreateFileW(" + Name + ")");
    OpenLog.push_back(FakeWin32::FileOpen{Name, dwDesiredAccess, dwShareMode, lpSecurityAttributes != nullptr,
                                          dwCreationDisposition, dwFlagsAndAttributes, hTemplateFile != nullptr});
    if (FakeWin32::ShouldFail("CreateFileW") || !Whole || Files.find(Name) == Files.end()) return INVALID_HANDLE_VALUE;
    for (const std::string& NonFile : NonFiles) {
        if (NonFile == Name) return INVALID_HANDLE_VALUE;
    }
    Handles.push_back(OpenFile{Name, 0, true});
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(Handles.size()));
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped)
{
    (void)lpOverlapped;
    OpenFile* File = FindHandle(hFile);
    std::string Name = File != nullptr ? File->Name : "?";
    FakeWin32::Record("ReadFile(" + Name + ", " + std::to_string(nNumberOfBytesToRead) + ")");
    if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = 0;
    if (File == nullptr) return FALSE;
    // Taken before Position moves, because the log entry tells where the read began.
    DWORD Offset = static_cast<DWORD>(File->Position);
    if (FakeWin32::ShouldFail("ReadFile")) {
        // Position stays put on a scripted failure, so a retry reads the same bytes.
        ReadLog.push_back(FakeWin32::FileRead{Name, Offset, nNumberOfBytesToRead, 0});
        return FALSE;
    }
    // The file may have been replaced or removed while open: read what is there now.
    auto Found = Files.find(File->Name);
    size_t Size = Found != Files.end() ? Found->second.size() : 0;
    // Position can lie past the end when a shorter file was put in place; the test keeps the
    // unsigned subtraction from wrapping. With 250 bytes, Position 200 and 100 requested, 50 are
    // available and delivered.
    size_t Available = File->Position < Size ? Size - File->Position : 0;
    size_t Count = nNumberOfBytesToRead < Available ? nNumberOfBytesToRead : Available;
    // Count above 0 also means Found is a real entry, so a removed file is never dereferenced
    // here.
    if (Count > 0) memcpy(lpBuffer, Found->second.data() + File->Position, Count);
    File->Position += Count;
    if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = static_cast<DWORD>(Count);
    ReadLog.push_back(FakeWin32::FileRead{Name, Offset, nNumberOfBytesToRead, static_cast<DWORD>(Count)});
    // A read at the end succeeds with 0 bytes, which is how ReadFile signals end of file.
    return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    OpenFile* File = FindHandle(hFile);
    FakeWin32::Record("GetFileSize(" + (File != nullptr ? File->Name : std::string("?")) + ")");
    if (FakeWin32::ShouldFail("GetFileSize") || File == nullptr) return INVALID_FILE_SIZE;
    auto Found = Files.find(File->Name);
    uint64_t Size = Found != Files.end() ? Found->second.size() : 0;
    auto Reported = ReportedSizes.find(File->Name);
    if (Reported != ReportedSizes.end()) Size = Reported->second;
    // A reported size of 0x140000000 gives 1 here and 0x40000000 as the return value.
    if (lpFileSizeHigh != nullptr) *lpFileSizeHigh = static_cast<DWORD>(Size >> 32);
    return static_cast<DWORD>(Size);
}

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    OpenFile* File = FindHandle(hObject);
    FakeWin32::Record("CloseHandle(" + (File != nullptr ? File->Name : std::string("?")) + ")");
    if (FakeWin32::ShouldFail("CloseHandle")) return FALSE;
    if (File == nullptr) return FALSE;
    // The slot is kept, so other handles keep their numbers and a second close of this one returns
    // FALSE.
    File->Open = false;
    return TRUE;
}

}  // extern "C"
