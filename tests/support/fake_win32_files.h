#pragma once

// Files of the fake Win32: in-memory files by name, a log of every open and
// read, and the open-handle count.
//
// Lines in FakeWin32::Calls():
//   "CreateFileA(<name>)"  "CreateFileW(<name in UTF-8>)"  "ReadFile(<name>, <requested>)"
//   "GetFileSize(<name>)"  "CloseHandle(<name>)"
// CreateFileW opens the file named by the UTF-8 of its UTF-16 name.
// Each of these functions can be made to fail with FakeWin32::FailCall:
// CreateFileA and CreateFileW give INVALID_HANDLE_VALUE, ReadFile FALSE with 0 bytes,
// GetFileSize INVALID_FILE_SIZE, CloseHandle FALSE.
// FakeWin32::Reset() forgets the files and the logs.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace FakeWin32 {

// Adds (or replaces) a file that CreateFileA can open by exactly this name.
void AddFile(const std::string& Name, const std::vector<uint8_t>& Bytes);
// Adds a file under Name with the contents of a real file; false when Path
// cannot be read.
bool AddFileFromDisk(const std::string& Name, const std::string& Path);
void RemoveFile(const std::string& Name);
// A path that names something other than a plain file (a FIFO, a device):
// CreateFileA refuses it, as the real sides do.
void AddNonFile(const std::string& Name);
// The size GetFileSize reports for a file, in place of its length (a file
// far larger than the test holds in memory); cleared by Reset.
void SetReportedFileSize(const std::string& Name, uint64_t Size);

struct FileOpen {
    std::string Name;
    DWORD Access;
    DWORD ShareMode;
    bool HasSecurity;
    DWORD Disposition;
    DWORD FlagsAndAttributes;
    bool HasTemplate;
};
const std::vector<FileOpen>& FileOpens();

struct FileRead {
    std::string Name;
    DWORD Offset;     // position in the file before the read
    DWORD Requested;
    DWORD Delivered;
};
const std::vector<FileRead>& FileReads();

// Handles opened and not yet closed.
int OpenHandleCount();

}  // namespace FakeWin32
