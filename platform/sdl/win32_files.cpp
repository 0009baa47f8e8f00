// The kernel32 calls of the Win32 slice on Linux: files through POSIX,
// the process heap through malloc, process exit through exit.

#include <cerrno>
#include <cstdlib>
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

HANDLE const ProcessHeap = reinterpret_cast<HANDLE>(static_cast<intptr_t>(1));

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
    int Descriptor = open(lpFileName, O_RDONLY | O_CLOEXEC);
    if (Descriptor < 0) return INVALID_HANDLE_VALUE;
    // Windows does not open directories as files.
    struct stat Status;
    if (fstat(Descriptor, &Status) != 0 || S_ISDIR(Status.st_mode)) {
        close(Descriptor);
        return INVALID_HANDLE_VALUE;
    }
    return HandleFromDescriptor(Descriptor);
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

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    return close(DescriptorFromHandle(hObject)) == 0 ? TRUE : FALSE;
}

HANDLE WINAPI GetProcessHeap(void) { return ProcessHeap; }

LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes)
{
    (void)dwFlags;
    if (hHeap != ProcessHeap) return nullptr;
    return malloc(dwBytes > 0 ? dwBytes : 1);
}

BOOL WINAPI HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem)
{
    (void)dwFlags;
    if (hHeap != ProcessHeap) return FALSE;
    free(lpMem);
    return TRUE;
}

void WINAPI ExitProcess(UINT uExitCode) { exit(static_cast<int>(uExitCode)); }

}  // extern "C"
