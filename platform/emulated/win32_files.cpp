// The file side of the emulated Windows: the program's reads, through POSIX
// (Linux's files, or the browser's in-memory file system).

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32.h"

namespace {

// File handles carry the descriptor plus one, so that no valid handle is
// null and none equals INVALID_HANDLE_VALUE.
HANDLE HandleFromDescriptor(int Descriptor)
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(Descriptor) + 1);
}

int DescriptorFromHandle(HANDLE Handle)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(Handle) - 1);
}

// A UTF-16 name as the UTF-8 bytes POSIX takes; false for a lone
// surrogate or a name longer than the buffer.
bool Utf8Name(LPCWSTR Wide, char* Name, size_t Room)
{
    size_t At = 0;
    for (; *Wide != 0; Wide++) {
        uint32_t Code = *Wide;
        if (Code >= 0xD800 && Code <= 0xDBFF && Wide[1] >= 0xDC00 && Wide[1] <= 0xDFFF) {
            Code = 0x10000 + ((Code - 0xD800) << 10) + (Wide[1] - 0xDC00);
            Wide++;
        } else if (Code >= 0xD800 && Code <= 0xDFFF) {
            return false;
        }
        int Extra = Code < 0x80 ? 0 : Code < 0x800 ? 1 : Code < 0x10000 ? 2 : 3;
        if (At + Extra + 2 > Room) return false;
        if (Extra == 0) {
            Name[At++] = static_cast<char>(Code);
            continue;
        }
        static const uint8_t Lead[4] = {0, 0xC0, 0xE0, 0xF0};
        Name[At++] = static_cast<char>(Lead[Extra] | (Code >> (6 * Extra)));
        for (int Shift = 6 * (Extra - 1); Shift >= 0; Shift -= 6) Name[At++] = static_cast<char>(0x80 | ((Code >> Shift) & 0x3F));
    }
    Name[At] = '\0';
    return true;
}

}  // namespace

extern "C" {

// Only what the program asks for: read access to an existing file.
HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile)
{
    (void)dwShareMode;
    (void)lpSecurityAttributes;
    (void)dwFlagsAndAttributes;
    (void)hTemplateFile;
    if (lpFileName == nullptr || dwDesiredAccess != GENERIC_READ || dwCreationDisposition != OPEN_EXISTING) {
        return INVALID_HANDLE_VALUE;
    }
    // Without O_NONBLOCK a FIFO with no writer would hold the open forever.
    int Descriptor = open(lpFileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (Descriptor < 0) return INVALID_HANDLE_VALUE;
    // Only plain files: a directory, FIFO, socket or device is not a file the
    // program can read to its end.
    struct stat Status;
    int Flags = fcntl(Descriptor, F_GETFL);
    if (fstat(Descriptor, &Status) != 0 || !S_ISREG(Status.st_mode) || Flags < 0 ||
        fcntl(Descriptor, F_SETFL, Flags & ~O_NONBLOCK) != 0) {
        close(Descriptor);
        return INVALID_HANDLE_VALUE;
    }
    return HandleFromDescriptor(Descriptor);
}

// Linux names are bytes: the UTF-8 of the UTF-16 name.
HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile)
{
    char Name[4096];
    if (lpFileName == nullptr || !Utf8Name(lpFileName, Name, sizeof Name)) return INVALID_HANDLE_VALUE;
    return CreateFileA(Name, dwDesiredAccess, dwShareMode, lpSecurityAttributes, dwCreationDisposition,
                       dwFlagsAndAttributes, hTemplateFile);
}

// Like a synchronous Win32 read: delivers all that was asked for unless the
// file ends first.
BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped)
{
    (void)lpOverlapped;
    DWORD Total = 0;
    BOOL Result = TRUE;
    int Descriptor = DescriptorFromHandle(hFile);
    char* Target = static_cast<char*>(lpBuffer);
    while (Total < nNumberOfBytesToRead) {
        ssize_t Count = read(Descriptor, Target + Total, nNumberOfBytesToRead - Total);
        if (Count < 0 && errno == EINTR) continue;
        if (Count < 0) {
            Result = FALSE;
            break;
        }
        if (Count == 0) break;
        Total += static_cast<DWORD>(Count);
    }
    if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = Total;
    return Result;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    struct stat Status;
    if (fstat(DescriptorFromHandle(hFile), &Status) != 0 || Status.st_size < 0) return INVALID_FILE_SIZE;
    uint64_t Size = static_cast<uint64_t>(Status.st_size);
    if (lpFileSizeHigh != nullptr) *lpFileSizeHigh = static_cast<DWORD>(Size >> 32);
    return static_cast<DWORD>(Size);
}

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    return close(DescriptorFromHandle(hObject)) == 0 ? TRUE : FALSE;
}

}  // extern "C"
