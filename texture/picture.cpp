// The picture reader: BMP, PNG and JPEG files into the texture upload's
// layout, the right way up, within fixed limits of size and memory.

#include "texture/picture.h"

#include <cstdlib>
#include <cstring>

#include "platform/win32.h"
#include "texture/bmp.h"

namespace {

// The decoder's working memory, counted, so that a file whose headers
// promise little but whose data asks for much stops at the budget.
uint64_t DecodeBytesInUse = 0;
bool DecodeRefused = false;  // a block was refused since the decode began

struct BlockHeader {
    uint64_t Size;
    uint64_t Padding;  // keeps the block behind it aligned to 16
};

void* CountedAllocate(size_t Size)
{
    if (Size > LargestDecodeBytes || DecodeBytesInUse + Size > LargestDecodeBytes) {
        DecodeRefused = true;
        return nullptr;
    }
    BlockHeader* Block = static_cast<BlockHeader*>(malloc(sizeof(BlockHeader) + Size));
    if (Block == nullptr) {
        DecodeRefused = true;
        return nullptr;
    }
    Block->Size = Size;
    DecodeBytesInUse += Size;
    return Block + 1;
}

void CountedFree(void* Memory)
{
    if (Memory == nullptr) return;
    BlockHeader* Block = static_cast<BlockHeader*>(Memory) - 1;
    DecodeBytesInUse -= Block->Size;
    free(Block);
}

void* CountedReallocate(void* Memory, size_t Size)
{
    if (Memory == nullptr) return CountedAllocate(Size);
    BlockHeader* Block = static_cast<BlockHeader*>(Memory) - 1;
    uint64_t Before = Block->Size;
    BlockHeader* Moved = nullptr;
    if (Size <= LargestDecodeBytes && DecodeBytesInUse - Before + Size <= LargestDecodeBytes) {
        Moved = static_cast<BlockHeader*>(realloc(Block, sizeof(BlockHeader) + Size));
    }
    if (Moved == nullptr) {
        DecodeRefused = true;
        return nullptr;
    }
    Moved->Size = Size;
    DecodeBytesInUse = DecodeBytesInUse - Before + Size;
    return Moved + 1;
}

}  // namespace

// Debian's stb_image (as cmake/stb_image_fixes.cmake mends it), built here
// with only the two formats it reads for us, no file access of its own, and
// its portable code on every target (no SIMD), so that each build decodes
// the same bits.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_SIMD
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 65535
#define STBI_MALLOC(Size) CountedAllocate(Size)
#define STBI_REALLOC(Memory, Size) CountedReallocate(Memory, Size)
#define STBI_FREE(Memory) CountedFree(Memory)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wtype-limits"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

const char* const NotAPictureText = "The file is not a BMP, PNG or JPEG picture.";
const char* const DamagedText = "The picture is damaged or cut short.";
const char* const TooLargeText = "The picture has more than 40 million pixels.";
const char* const TooLargeFileText = "The file is larger than 64 MB.";
const char* const EmptyText = "The file is empty.";
const char* const NoPixelsText = "The picture has no pixels.";
const char* const UnsupportedBmpText = "This BMP form is not supported.";
const char* const UnreadableText = "The file cannot be opened.";
const char* const NoMemoryText = "There is not enough memory for the picture.";

// Reading and writing what is in memory, whatever its alignment.
uint32_t Read16(const uint8_t* Bytes, bool Motorola)
{
    return Motorola ? (Bytes[0] << 8) | Bytes[1] : Bytes[0] | (Bytes[1] << 8);
}

uint32_t Read32(const uint8_t* Bytes, bool Motorola)
{
    return Motorola ? (Read16(Bytes, true) << 16) | Read16(Bytes + 2, true)
                    : Read16(Bytes, false) | (Read16(Bytes + 2, false) << 16);
}

bool StartsWith(const uint8_t* Bytes, uint32_t Length, const char* Signature, uint32_t SignatureLength)
{
    return Length >= SignatureLength && memcmp(Bytes, Signature, SignatureLength) == 0;
}

// The orientation tag of the first IFD of an EXIF block (from "Exif\0\0"
// on), 1 when there is none or it says nothing sensible.
int OrientationInExif(const uint8_t* Exif, uint32_t Length)
{
    if (Length < 6 + 8 || memcmp(Exif, "Exif\0\0", 6) != 0) return 1;
    const uint8_t* Tiff = Exif + 6;
    uint32_t TiffLength = Length - 6;
    bool Motorola = Tiff[0] == 'M' && Tiff[1] == 'M';
    if (!Motorola && !(Tiff[0] == 'I' && Tiff[1] == 'I')) return 1;
    if (Read16(Tiff + 2, Motorola) != 42) return 1;
    uint32_t Directory = Read32(Tiff + 4, Motorola);
    if (Directory > TiffLength - 2) return 1;
    uint32_t Entries = Read16(Tiff + Directory, Motorola);
    for (uint32_t Entry = 0; Entry < Entries; Entry++) {
        uint64_t At = uint64_t(Directory) + 2 + uint64_t(Entry) * 12;
        if (At + 12 > TiffLength) return 1;
        const uint8_t* Field = Tiff + At;
        // Tag 0x0112, one SHORT, held in the entry itself.
        if (Read16(Field, Motorola) == 0x0112 && Read16(Field + 2, Motorola) == 3 && Read32(Field + 4, Motorola) == 1) {
            uint32_t Value = Read16(Field + 8, Motorola);
            return Value >= 1 && Value <= 8 ? static_cast<int>(Value) : 1;
        }
    }
    return 1;
}

// A JPEG's EXIF orientation, from its APP1 segments before the first scan.
int JpegOrientation(const uint8_t* Bytes, uint32_t Length)
{
    uint32_t At = 2;
    while (At + 4 <= Length && Bytes[At] == 0xFF) {
        uint32_t Marker = Bytes[At + 1];
        if (Marker == 0xFF) {
            At++;  // fill bytes before a marker
            continue;
        }
        if (Marker == 0xDA || Marker == 0xD9) break;
        uint32_t SegmentLength = Read16(Bytes + At + 2, true);
        if (SegmentLength < 2 || SegmentLength > Length - At - 2) break;
        if (Marker == 0xE1) {
            int Orientation = OrientationInExif(Bytes + At + 4, SegmentLength - 2);
            if (Orientation != 1) return Orientation;
        }
        At += 2 + SegmentLength;
    }
    return 1;
}

// A picture seen top-down, whatever its rows are stored as.
struct PixelView {
    const uint8_t* TopRow;
    int64_t RowStep;  // bytes from a row to the one below it on screen
    int32_t Width;
    int32_t Height;
    int Channels;  // 3, or 4 with alpha
};

const uint8_t* PixelAt(const PixelView& View, int32_t X, int32_t Y)
{
    return View.TopRow + Y * View.RowStep + int64_t(X) * View.Channels;
}

// Where the stored picture's pixel lies for a pixel (X, Y) of the picture
// upright, for EXIF orientations 1 to 8 (5 to 8 swap the sides).
void StoredPlace(int Orientation, int32_t StoredWidth, int32_t StoredHeight, int32_t X, int32_t Y, int32_t& SX,
                 int32_t& SY)
{
    switch (Orientation) {
    case 2: SX = StoredWidth - 1 - X; SY = Y; break;
    case 3: SX = StoredWidth - 1 - X; SY = StoredHeight - 1 - Y; break;
    case 4: SX = X; SY = StoredHeight - 1 - Y; break;
    case 5: SX = Y; SY = X; break;
    case 6: SX = Y; SY = StoredHeight - 1 - X; break;
    case 7: SX = StoredWidth - 1 - Y; SY = StoredHeight - 1 - X; break;
    case 8: SX = StoredWidth - 1 - Y; SY = X; break;
    default: SX = X; SY = Y; break;
    }
}

// The stored picture turned upright into a new tight top-down buffer.
uint8_t* TurnUpright(const PixelView& Stored, int Orientation, PixelView& Upright)
{
    bool Swapped = Orientation >= 5;
    Upright.Width = Swapped ? Stored.Height : Stored.Width;
    Upright.Height = Swapped ? Stored.Width : Stored.Height;
    Upright.Channels = Stored.Channels;
    Upright.RowStep = int64_t(Upright.Width) * Stored.Channels;
    uint8_t* Turned = static_cast<uint8_t*>(CountedAllocate(size_t(Upright.RowStep) * Upright.Height));
    if (Turned == nullptr) return nullptr;
    Upright.TopRow = Turned;
    for (int32_t Y = 0; Y < Upright.Height; Y++) {
        for (int32_t X = 0; X < Upright.Width; X++) {
            int32_t SX = 0, SY = 0;
            StoredPlace(Orientation, Stored.Width, Stored.Height, X, Y, SX, SY);
            memcpy(Turned + Y * Upright.RowStep + int64_t(X) * Stored.Channels, PixelAt(Stored, SX, SY),
                   Stored.Channels);
        }
    }
    return Turned;
}

// The size the texture gets: the picture's, or scaled to LargestTextureSide
// on its longer side, the shorter one rounded to nearest (at least 1).
void TextureSize(int32_t Width, int32_t Height, int32_t& OutWidth, int32_t& OutHeight)
{
    OutWidth = Width;
    OutHeight = Height;
    if (Width <= LargestTextureSide && Height <= LargestTextureSide) return;
    if (Width >= Height) {
        OutWidth = LargestTextureSide;
        OutHeight = static_cast<int32_t>((int64_t(Height) * LargestTextureSide + Width / 2) / Width);
    } else {
        OutHeight = LargestTextureSide;
        OutWidth = static_cast<int32_t>((int64_t(Width) * LargestTextureSide + Height / 2) / Height);
    }
    if (OutWidth < 1) OutWidth = 1;
    if (OutHeight < 1) OutHeight = 1;
}

// The view into bottom-up padded RGB rows, each output pixel the rounded
// mean of the source pixels its box covers (one pixel when the sizes agree),
// in integers, so every build gives the same bytes. Alpha, where there is
// any, lays the colour over black.
uint8_t* ToTexture(const PixelView& View, Picture& Made)
{
    int32_t Width = 0, Height = 0;
    TextureSize(View.Width, View.Height, Width, Height);
    uint64_t Stride = (uint64_t(Width) * 3 + 3) / 4 * 4;
    HANDLE Heap = GetProcessHeap();
    uint8_t* Pixels = Heap != nullptr ? static_cast<uint8_t*>(HeapAlloc(Heap, 0, Stride * Height)) : nullptr;
    if (Pixels == nullptr) return nullptr;
    for (int32_t Y = 0; Y < Height; Y++) {
        int32_t Top = static_cast<int32_t>(int64_t(Y) * View.Height / Height);
        int32_t Bottom = static_cast<int32_t>(int64_t(Y + 1) * View.Height / Height);
        uint8_t* Row = Pixels + uint64_t(Height - 1 - Y) * Stride;
        for (int32_t X = 0; X < Width; X++) {
            int32_t Left = static_cast<int32_t>(int64_t(X) * View.Width / Width);
            int32_t Right = static_cast<int32_t>(int64_t(X + 1) * View.Width / Width);
            uint64_t Sum[3] = {0, 0, 0};
            for (int32_t SY = Top; SY < Bottom; SY++) {
                for (int32_t SX = Left; SX < Right; SX++) {
                    const uint8_t* Source = PixelAt(View, SX, SY);
                    uint32_t Alpha = View.Channels == 4 ? Source[3] : 255;
                    for (int C = 0; C < 3; C++) Sum[C] += (Source[C] * Alpha + 127) / 255;
                }
            }
            uint64_t Count = uint64_t(Right - Left) * uint64_t(Bottom - Top);
            for (int C = 0; C < 3; C++) Row[3 * X + C] = static_cast<uint8_t>((Sum[C] + Count / 2) / Count);
        }
        memset(Row + 3 * uint64_t(Width), 0, Stride - 3 * uint64_t(Width));
    }
    Made.Width = Width;
    Made.Height = Height;
    Made.Pixels = Pixels;
    return Pixels;
}

// Whether sides read from a header make more pixels than the limit.
bool TooManyPixels(int64_t Width, int64_t Height)
{
    if (Width < 0) Width = -Width;
    if (Height < 0) Height = -Height;
    return uint64_t(Width) * uint64_t(Height) > LargestPicturePixels;
}

const char* DecodeWithStb(const uint8_t* Bytes, uint32_t Length, bool Jpeg, Picture& Out)
{
    // The PNG header's sides, read here: stb_image refuses very large ones
    // in a way that cannot be told from damage.
    if (!Jpeg && Length >= 24 && TooManyPixels(Read32(Bytes + 16, true), Read32(Bytes + 20, true))) {
        return TooLargeText;
    }
    int Width = 0, Height = 0, Channels = 0;
    if (!stbi_info_from_memory(Bytes, static_cast<int>(Length), &Width, &Height, &Channels)) return DamagedText;
    if (Width <= 0 || Height <= 0) return NoPixelsText;
    if (TooManyPixels(Width, Height)) return TooLargeText;
    int Wanted = Channels == 2 || Channels == 4 ? 4 : 3;
    DecodeRefused = false;
    int Got = 0;
    stbi_uc* Decoded = stbi_load_from_memory(Bytes, static_cast<int>(Length), &Width, &Height, &Got, Wanted);
    if (Decoded == nullptr) return DecodeRefused ? NoMemoryText : DamagedText;
    PixelView View = {Decoded, int64_t(Width) * Wanted, Width, Height, Wanted};
    int Orientation = Jpeg ? JpegOrientation(Bytes, Length) : 1;
    uint8_t* Turned = nullptr;
    if (Orientation != 1) {
        PixelView Stored = View;
        Turned = TurnUpright(Stored, Orientation, View);
        if (Turned == nullptr) {
            stbi_image_free(Decoded);
            return NoMemoryText;
        }
        stbi_image_free(Decoded);
        Decoded = nullptr;
    }
    bool Made = ToTexture(View, Out) != nullptr;
    if (Decoded != nullptr) stbi_image_free(Decoded);
    CountedFree(Turned);
    return Made ? nullptr : NoMemoryText;
}

const char* DecodeAsBmp(const uint8_t* Bytes, uint32_t Length, Picture& Out)
{
    // Refused before the reader holds any memory for it.
    if (Length >= 26 && StartsWith(Bytes, Length, "BM", 2)) {
        uint32_t HeaderSize = Read32(Bytes + 14, false);
        bool Core = HeaderSize == 12;
        int64_t Wide = Core ? int64_t(Read16(Bytes + 18, false)) : int64_t(int32_t(Read32(Bytes + 18, false)));
        int64_t High = Core ? int64_t(Read16(Bytes + 20, false)) : int64_t(int32_t(Read32(Bytes + 22, false)));
        if (TooManyPixels(Wide, High)) return TooLargeText;
    }
    int32_t Width = 0, Height = 0;
    uint8_t* Pixels = nullptr;
    const char* Problem = DecodeBmp(Bytes, Length, Width, Height, Pixels);
    if (Problem != nullptr) {
        // Without the signature it was most likely no BMP at all.
        if (!StartsWith(Bytes, Length, "BM", 2)) return NotAPictureText;
        if (strcmp(Problem, "Unsupported bitmap format") == 0) return UnsupportedBmpText;
        if (strcmp(Problem, "Empty picture") == 0) return NoPixelsText;
        return DamagedText;
    }
    Picture Read = {Width, Height, Pixels};
    if (Width <= LargestTextureSide && Height <= LargestTextureSide) {
        Out = Read;
        return nullptr;
    }
    uint64_t Stride = (uint64_t(Width) * 3 + 3) / 4 * 4;
    PixelView View = {Pixels + (uint64_t(Height) - 1) * Stride, -static_cast<int64_t>(Stride), Width, Height, 3};
    bool Made = ToTexture(View, Out) != nullptr;
    FreePicture(Read);
    return Made ? nullptr : NoMemoryText;
}

}  // namespace

const char* DecodePicture(const uint8_t* Bytes, uint32_t Length, Picture& Out)
{
    if (Bytes == nullptr || Length == 0) return EmptyText;
    if (Length > LargestPictureFileBytes) return TooLargeFileText;
    if (StartsWith(Bytes, Length, "\x89PNG\r\n\x1a\n", 8)) return DecodeWithStb(Bytes, Length, false, Out);
    if (StartsWith(Bytes, Length, "\xFF\xD8\xFF", 3)) return DecodeWithStb(Bytes, Length, true, Out);
    return DecodeAsBmp(Bytes, Length, Out);
}

const char* ReadPictureFile(const char* FileName, Picture& Out)
{
    return ReadOpenedPicture(CreateFileA(FileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
                             Out);
}

const char* ReadOpenedPicture(HANDLE File, Picture& Out)
{
    if (File == INVALID_HANDLE_VALUE) return UnreadableText;
    DWORD High = 0;
    DWORD Size = GetFileSize(File, &High);
    if (Size == INVALID_FILE_SIZE && High == 0) {
        CloseHandle(File);
        return UnreadableText;
    }
    if (High != 0 || Size > LargestPictureFileBytes) {
        CloseHandle(File);
        return TooLargeFileText;
    }
    if (Size == 0) {
        CloseHandle(File);
        return EmptyText;
    }
    uint8_t* Bytes = static_cast<uint8_t*>(malloc(Size));
    if (Bytes == nullptr) {
        CloseHandle(File);
        return NoMemoryText;
    }
    DWORD Delivered = 0;
    BOOL Read = ReadFile(File, Bytes, Size, &Delivered, nullptr);
    CloseHandle(File);
    const char* Problem = Read && Delivered == Size ? DecodePicture(Bytes, Size, Out) : UnreadableText;
    free(Bytes);
    return Problem;
}

void FreePicture(Picture& Done)
{
    if (Done.Pixels != nullptr) HeapFree(GetProcessHeap(), 0, Done.Pixels);
    Done.Pixels = nullptr;
    Done.Width = 0;
    Done.Height = 0;
}
