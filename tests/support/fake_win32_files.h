#pragma once

// Files and heap of the fake Win32: in-memory files by name, a log of every
// open and read, the open-handle count and the heap blocks handed out.
//
// Lines in FakeWin32::Calls():
//   "CreateFileA(<name>)"  "ReadFile(<name>, <requested>)"  "CloseHandle(<name>)"
//   "GetProcessHeap()"     "HeapAlloc(<bytes>)"       "HeapFree(<bytes>)" (or "HeapFree(?)")
// Each of these functions can be made to fail with FakeWin32::FailCall:
// CreateFileA gives INVALID_HANDLE_VALUE, ReadFile FALSE with 0 bytes,
// CloseHandle FALSE, GetProcessHeap and HeapAlloc null, HeapFree FALSE.
// FakeWin32::Reset() forgets the files, the logs and releases the heap blocks.

#include <cstdint>
#include <string>
#include <vector>

namespace FakeWin32 {

// Adds (or replaces) a file that CreateFileA can open by exactly this name.
void AddFile(const std::string& Name, const std::vector<uint8_t>& Bytes);
// Adds a file under Name with the contents of a real file; false when Path
// cannot be read.
bool AddFileFromDisk(const std::string& Name, const std::string& Path);
void RemoveFile(const std::string& Name);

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

// Sizes of the blocks HeapAlloc handed out since the last reset, in order.
const std::vector<size_t>& HeapAllocations();
// Blocks HeapAlloc handed out and HeapFree has not taken back.
int HeapBlocksInUse();

}  // namespace FakeWin32
