// The BMP reader: one 24-bit uncompressed picture file into an RGB pixel buffer.

#include "texture/bmp.h"

#include <cstring>

#include "common/short_text.h"
#include "platform/win32.h"

namespace {

// The reader grows its buffers in steps, starting at most this many bytes and
// doubling, until the file has delivered what the header announces: a header
// that promises gigabytes in a small file costs one step, not gigabytes.
// Blocks up to this size take a single allocation of exactly their length;
// larger ones pass through smaller steps, each given back once copied.
const uint32_t ReadStepBytes = 4u << 20;

// The info header forms a 24-bit uncompressed picture comes in: the 40-byte
// one and the later ones that extend it (52 and 56 add colour masks, 108 and
// 124 colour spaces). Their first 40 bytes mean the same in all of them.
const uint32_t InfoHeaderSizes[] = {40, 52, 56, 108, 124};
const uint32_t LargestInfoHeader = 124;

void ShowBmpBox(const char* Text)
{
    MessageBoxA(nullptr, Text, "BMP Unit", MB_OK);
}

uint16_t ReadU16(const uint8_t* Bytes)
{
    return static_cast<uint16_t>(Bytes[0] | (Bytes[1] << 8));
}

uint32_t ReadU32(const uint8_t* Bytes)
{
    return static_cast<uint32_t>(Bytes[0]) | (static_cast<uint32_t>(Bytes[1]) << 8) |
           (static_cast<uint32_t>(Bytes[2]) << 16) | (static_cast<uint32_t>(Bytes[3]) << 24);
}

int32_t ReadS32(const uint8_t* Bytes)
{
    uint32_t Value = ReadU32(Bytes);
    int32_t Signed;
    memcpy(&Signed, &Value, sizeof(Signed));
    return Signed;
}

uint8_t* AllocateBytes(uint32_t Length)
{
    // Out of memory is not something the reader reports: the process ends.
    HANDLE Heap = GetProcessHeap();
    void* Block = Heap != nullptr ? HeapAlloc(Heap, 0, Length) : nullptr;
    if (Block == nullptr) ExitProcess(1);
    return static_cast<uint8_t*>(Block);
}

void ReleaseBytes(uint8_t* Block)
{
    if (Block != nullptr) HeapFree(GetProcessHeap(), 0, Block);
}

bool IsKnownInfoHeader(uint32_t Size)
{
    for (uint32_t Known : InfoHeaderSizes) {
        if (Size == Known) return true;
    }
    return false;
}

// Reads Length bytes into a new heap buffer of exactly that length. Returns
// null, with nothing left allocated, when the file delivers fewer. A length
// of 0 allocates nothing.
uint8_t* ReadBlock(HANDLE File, uint32_t Length, bool& Complete)
{
    Complete = true;
    if (Length == 0) return nullptr;
    uint32_t Capacity = Length < ReadStepBytes ? Length : ReadStepBytes;
    uint8_t* Buffer = AllocateBytes(Capacity);
    uint32_t Filled = 0;
    for (;;) {
        DWORD Wanted = Capacity - Filled;
        DWORD Delivered = 0;
        ReadFile(File, Buffer + Filled, Wanted, &Delivered, nullptr);
        if (Delivered != Wanted) {
            ReleaseBytes(Buffer);
            Complete = false;
            return nullptr;
        }
        Filled = Capacity;
        if (Filled == Length) return Buffer;
        // The file has kept up so far: take the next step.
        uint32_t Grown = Length - Capacity < Capacity ? Length : Capacity * 2;
        uint8_t* Larger = AllocateBytes(Grown);
        memcpy(Larger, Buffer, Filled);
        ReleaseBytes(Buffer);
        Buffer = Larger;
        Capacity = Grown;
    }
}

// The swap pass and the texture upload both need Width * Height * 3 bytes in
// rows without fill; anything else would reach outside the pixel buffer.
bool IsSupportedPicture(int32_t Width, int32_t Height, uint16_t BitCount, uint32_t Compression,
                        uint32_t SizeImage, uint32_t ColoursUsed)
{
    if (BitCount != 24 || Compression != 0) return false;
    if (Width < 0 || Height < 0 || Width % 4 != 0) return false;
    if (ColoursUsed > 0xFFFFFFFFu / 4) return false;
    // The pixel byte count is computed as Width * Height * 24 in 32 bits.
    int64_t PixelCount = static_cast<int64_t>(Width) * Height;
    if (PixelCount > INT32_MAX / BitCount) return false;
    uint32_t PictureBytes = static_cast<uint32_t>(PixelCount * 3);
    return SizeImage == 0 || SizeImage >= PictureBytes;
}

}  // namespace

void LoadBmp(const char* FileName, int32_t& Width, int32_t& Height, uint8_t*& Pixels)
{
    HANDLE File = CreateFileA(FileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (File == INVALID_HANDLE_VALUE) {
        ShortText Text = MakeShortText("Error opening \"");
        AppendShortText(Text, FileName);
        ShowBmpBox(Text.Chars);
        return;
    }

    uint8_t FileHeader[14];
    uint8_t InfoHeader[40];
    DWORD FileHeaderRead = 0;
    DWORD InfoHeaderRead = 0;
    ReadFile(File, FileHeader, sizeof(FileHeader), &FileHeaderRead, nullptr);
    ReadFile(File, InfoHeader, sizeof(InfoHeader), &InfoHeaderRead, nullptr);
    // A header of another form (the 12-byte core one, say) is refused as soon
    // as its size is known, even in a file too short for 40 bytes.
    uint32_t BiSize = InfoHeaderRead >= 4 ? ReadU32(InfoHeader) : 0;
    if (FileHeaderRead == sizeof(FileHeader) && InfoHeaderRead >= 4 && !IsKnownInfoHeader(BiSize)) {
        CloseHandle(File);
        ShowBmpBox("Unsupported bitmap format");
        return;
    }
    if (FileHeaderRead != sizeof(FileHeader) || InfoHeaderRead != sizeof(InfoHeader)) {
        CloseHandle(File);
        ShowBmpBox("Error reading header");
        return;
    }
    // The later forms go on past the first 40 bytes; nothing here needs the
    // rest, but the colour table and the pixels come after it.
    if (BiSize > sizeof(InfoHeader)) {
        uint8_t Rest[LargestInfoHeader - sizeof(InfoHeader)];
        DWORD Wanted = BiSize - sizeof(InfoHeader);
        DWORD RestRead = 0;
        ReadFile(File, Rest, Wanted, &RestRead, nullptr);
        if (RestRead != Wanted) {
            CloseHandle(File);
            ShowBmpBox("Error reading header");
            return;
        }
    }

    // The file header is read only to get past it; the signature and the
    // pixel offset are not consulted.
    int32_t BiWidth = ReadS32(InfoHeader + 4);
    int32_t BiHeight = ReadS32(InfoHeader + 8);
    uint16_t BiBitCount = ReadU16(InfoHeader + 14);
    uint32_t BiCompression = ReadU32(InfoHeader + 16);
    uint32_t BiSizeImage = ReadU32(InfoHeader + 20);
    uint32_t BiClrUsed = ReadU32(InfoHeader + 32);
    if (!IsSupportedPicture(BiWidth, BiHeight, BiBitCount, BiCompression, BiSizeImage, BiClrUsed)) {
        CloseHandle(File);
        ShowBmpBox("Unsupported bitmap format");
        return;
    }

    // Nothing uses the colour table; it is read only to reach the pixels.
    bool Complete = false;
    ReleaseBytes(ReadBlock(File, 4 * BiClrUsed, Complete));
    if (!Complete) {
        CloseHandle(File);
        ShowBmpBox("Error reading palette");
        return;
    }

    Width = BiWidth;
    Height = BiHeight;
    uint32_t PixelBytes = BiSizeImage;
    if (PixelBytes == 0) {
        PixelBytes = static_cast<uint32_t>(Width * Height * BiBitCount / 8);
    }

    uint8_t* Buffer = ReadBlock(File, PixelBytes, Complete);
    if (!Complete) {
        CloseHandle(File);
        ShowBmpBox("Error reading bitmap data");
        return;
    }
    CloseHandle(File);

    // BGR to RGB, straight through the buffer: rows carry no fill bytes.
    uint32_t PixelCount = static_cast<uint32_t>(Width) * static_cast<uint32_t>(Height);
    for (uint32_t I = 0; I < PixelCount; I++) {
        uint8_t Blue = Buffer[3 * I];
        Buffer[3 * I] = Buffer[3 * I + 2];
        Buffer[3 * I + 2] = Blue;
    }
    Pixels = Buffer;
}
