// The BMP reader: one picture file, in any of the common BMP forms, into a
// bottom-up RGB pixel buffer.

#include "texture/bmp.h"

#include <cstring>

#include "common/short_text.h"
#include "platform/win32.h"

namespace {

// Blocks up to this size are read as they are announced; a larger one is
// first held against the file's size, so that a header promising gigabytes
// in a small file costs nothing.
const uint32_t ReadStepBytes = 4u << 20;

// The largest picture the other forms may decode to, in bytes of padded RGB
// rows: as much as a plain 24-bit picture may hold (its pixel byte count,
// Width * Height * 24, is a signed 32-bit number).
const uint64_t LargestPictureBytes = uint64_t(1) << 28;

// An RLE picture may not claim more pixels than its data could describe:
// a run of two bytes paints at most 255. Tiny files still get this many.
const uint64_t RlePixelsPerByte = 256;
const uint64_t RleSmallestAllowance = 65536;

// The info header forms of the plain 24-bit pictures, read on the path they
// always took: the 40-byte one and the later ones that extend it (52 and 56
// add colour masks, 108 and 124 colour spaces).
const uint32_t InfoHeaderSizes[] = {40, 52, 56, 108, 124};
const uint32_t LargestInfoHeader = 124;
// OS/2: the 12-byte core header (16-bit sides, 3-byte palette entries) and
// the short and long headers of OS/2 2.x, whose palettes have 4-byte entries.
const uint32_t CoreHeaderSize = 12;
const uint32_t Os2ShortHeaderSize = 16;
const uint32_t Os2HeaderSize = 64;

// biCompression. OS/2 2.x gives 3 and 4 other meanings (Huffman, RLE24).
const uint32_t CompressionNone = 0;
const uint32_t CompressionRle8 = 1;
const uint32_t CompressionRle4 = 2;
const uint32_t CompressionBitFields = 3;
const uint32_t CompressionAlphaBitFields = 6;

const char* const UnsupportedText = "Unsupported bitmap format";
const char* const HeaderText = "Error reading header";
const char* const PaletteText = "Error reading palette";
const char* const DataText = "Error reading bitmap data";

// Where the bytes come from: a file (its failures shown in a box, as the
// program always showed them) or a file already held in memory (its
// failure kept for the caller to tell in its own way).
struct BmpSource {
    HANDLE File;  // null for bytes in memory
    const uint8_t* Bytes;
    uint32_t Length;
    uint32_t At;
    const char* Problem;
};

void ShowBmpBox(BmpSource& Source, const char* Text)
{
    if (Source.Bytes == nullptr) {
        MessageBoxA(nullptr, Text, "BMP Unit", MB_OK);
    } else {
        Source.Problem = Text;
    }
}

DWORD ReadSource(BmpSource& Source, void* Target, DWORD Length)
{
    if (Source.Bytes == nullptr) {
        DWORD Delivered = 0;
        ReadFile(Source.File, Target, Length, &Delivered, nullptr);
        return Delivered;
    }
    DWORD Left = Source.Length - Source.At;
    DWORD Taken = Length < Left ? Length : Left;
    if (Taken > 0) memcpy(Target, Source.Bytes + Source.At, Taken);
    Source.At += Taken;
    return Taken;
}

void CloseSource(BmpSource& Source)
{
    if (Source.Bytes == nullptr) CloseHandle(Source.File);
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

bool IsAnyHeader(uint32_t Size)
{
    return IsKnownInfoHeader(Size) || Size == CoreHeaderSize || Size == Os2ShortHeaderSize || Size == Os2HeaderSize;
}

// The file's size; false when it cannot be told (not a plain file).
bool FileBytes(BmpSource& Source, uint64_t& Size)
{
    if (Source.Bytes != nullptr) {
        Size = Source.Length;
        return true;
    }
    DWORD High = 0;
    DWORD Low = GetFileSize(Source.File, &High);
    Size = (static_cast<uint64_t>(High) << 32) | Low;
    return !(Low == INVALID_FILE_SIZE && High == 0);
}

// Whether the file holds Length more bytes after Position.
bool FileHolds(BmpSource& Source, uint64_t Position, uint64_t Length)
{
    uint64_t Size = 0;
    return FileBytes(Source, Size) && Size >= Position && Size - Position >= Length;
}

// Reads Length bytes at Position into a new heap buffer of exactly that
// length. Returns null, with nothing left allocated, when the file delivers
// fewer. A length of 0 allocates nothing.
uint8_t* ReadBlock(BmpSource& Source, uint64_t Position, uint32_t Length, bool& Complete)
{
    Complete = true;
    if (Length == 0) return nullptr;
    if (Length > ReadStepBytes && !FileHolds(Source, Position, Length)) {
        Complete = false;
        return nullptr;
    }
    uint8_t* Buffer = AllocateBytes(Length);
    if (ReadSource(Source, Buffer, Length) != Length) {
        ReleaseBytes(Buffer);
        Complete = false;
        return nullptr;
    }
    return Buffer;
}

// The plain form: 24 bits, uncompressed, bottom-up, rows without fill. Its
// swap pass and upload need Width * Height * 3 bytes.
bool IsPlainForm(int32_t Width, int32_t Height, uint16_t BitCount, uint32_t Compression)
{
    return BitCount == 24 && Compression == CompressionNone && Width >= 0 && Height >= 0 && Width % 4 == 0;
}

// A plain picture the reader can hand out whole; one with no pixels but
// bytes announced is no picture either.
bool IsSupportedPicture(int32_t Width, int32_t Height, uint16_t BitCount, uint32_t SizeImage, uint32_t ColoursUsed)
{
    if (ColoursUsed > 0xFFFFFFFFu / 4) return false;
    if ((Width == 0 || Height == 0) && SizeImage != 0) return false;
    // The pixel byte count is computed as Width * Height * 24 in 32 bits.
    int64_t PixelCount = static_cast<int64_t>(Width) * Height;
    if (PixelCount > INT32_MAX / BitCount) return false;
    uint32_t PictureBytes = static_cast<uint32_t>(PixelCount * 3);
    return SizeImage == 0 || SizeImage >= PictureBytes;
}

// ---- The other forms ----

void CloseAndShow(BmpSource& Source, const char* Text)
{
    CloseSource(Source);
    ShowBmpBox(Source, Text);
}

// The file as the other forms read it: the bytes that the fixed 40-byte
// header read took past a shorter header come first.
struct BmpStream {
    BmpSource& Source;
    uint64_t Position;  // file offset of the next byte handed out
    const uint8_t* Ahead;
    uint32_t AheadCount;
};

uint32_t ReadStream(BmpStream& Stream, uint8_t* Target, uint32_t Length)
{
    uint32_t Taken = Length < Stream.AheadCount ? Length : Stream.AheadCount;
    if (Taken > 0) memcpy(Target, Stream.Ahead, Taken);
    Stream.Ahead += Taken;
    Stream.AheadCount -= Taken;
    uint32_t Total = Taken;
    if (Total < Length) {
        Total += ReadSource(Stream.Source, Target + Total, Length - Total);
    }
    Stream.Position += Total;
    return Total;
}

bool SkipStream(BmpStream& Stream, uint64_t Length)
{
    uint8_t Scratch[4096];
    while (Length > 0) {
        uint32_t Step = Length < sizeof(Scratch) ? static_cast<uint32_t>(Length) : sizeof(Scratch);
        if (ReadStream(Stream, Scratch, Step) != Step) return false;
        Length -= Step;
    }
    return true;
}

struct BmpForm {
    uint32_t HeaderSize;
    uint32_t OffBits;
    int32_t Width;
    int32_t Height;  // as stored: negative for a top-down picture
    uint16_t BitCount;
    uint32_t Compression;
    uint32_t SizeImage;
    uint32_t ColoursUsed;
};

// One colour channel of a 16- or 32-bit pixel: where it sits and its
// largest value.
struct Channel {
    uint32_t Shift;
    uint32_t Largest;
};

bool MakeChannel(uint32_t Mask, uint16_t BitCount, Channel& Made)
{
    if (Mask == 0) return false;
    if (BitCount < 32 && (Mask >> BitCount) != 0) return false;
    uint32_t Shift = 0;
    while (((Mask >> Shift) & 1u) == 0) Shift++;
    uint32_t Value = Mask >> Shift;
    if ((Value & (Value + 1)) != 0) return false;  // not one block of bits
    Made.Shift = Shift;
    Made.Largest = Value;
    return true;
}

// A channel's value scaled to 0..255, rounded to nearest.
uint8_t ScaleChannel(uint32_t Pixel, const Channel& C)
{
    uint64_t Value = (Pixel >> C.Shift) & C.Largest;
    return static_cast<uint8_t>((Value * 255 + C.Largest / 2) / C.Largest);
}

struct BmpPalette {
    uint8_t Rgb[256][3];
    uint32_t Count;
};

uint32_t IndexAt(const uint8_t* Row, uint32_t X, uint16_t BitCount)
{
    if (BitCount == 8) return Row[X];
    uint32_t Bit = X * BitCount;
    uint32_t Shift = 8 - BitCount - (Bit & 7);
    return (Row[Bit >> 3] >> Shift) & ((1u << BitCount) - 1);
}

// Rows of an uncompressed picture into bottom-up RGB rows. False when an
// index lies beyond the palette.
bool DecodeRows(const BmpForm& F, const uint8_t* In, uint64_t InStride, const BmpPalette& Palette,
                const Channel* Channels, uint8_t* Out, uint64_t OutStride)
{
    bool TopDown = F.Height < 0;
    uint32_t Rows = TopDown ? 0u - static_cast<uint32_t>(F.Height) : static_cast<uint32_t>(F.Height);
    uint32_t Width = static_cast<uint32_t>(F.Width);
    for (uint32_t Y = 0; Y < Rows; Y++) {
        const uint8_t* Source = In + Y * InStride;
        uint8_t* Target = Out + (TopDown ? Rows - 1 - Y : Y) * OutStride;
        for (uint32_t X = 0; X < Width; X++) {
            uint8_t* Rgb = Target + 3 * X;
            if (F.BitCount <= 8) {
                uint32_t Index = IndexAt(Source, X, F.BitCount);
                if (Index >= Palette.Count) return false;
                memcpy(Rgb, Palette.Rgb[Index], 3);
            } else if (F.BitCount == 24) {
                Rgb[0] = Source[3 * X + 2];
                Rgb[1] = Source[3 * X + 1];
                Rgb[2] = Source[3 * X];
            } else {
                uint32_t Pixel = F.BitCount == 16 ? ReadU16(Source + 2 * X) : ReadU32(Source + 4 * X);
                for (int C = 0; C < 3; C++) Rgb[C] = ScaleChannel(Pixel, Channels[C]);
            }
        }
        memset(Target + 3 * Width, 0, OutStride - 3 * Width);
    }
    return true;
}

// RLE8 or RLE4 data into bottom-up RGB rows. Pixels that the escapes skip
// keep the palette's first colour. False on any run or move past a row or
// the picture, an index beyond the palette, or data that stops early.
bool DecodeRle(const BmpForm& F, const uint8_t* In, uint32_t Length, const BmpPalette& Palette, uint8_t* Out,
               uint64_t OutStride)
{
    const uint32_t Width = static_cast<uint32_t>(F.Width);
    const uint32_t Rows = static_cast<uint32_t>(F.Height);
    const bool Nibbles = F.BitCount == 4;
    for (uint32_t Y = 0; Y < Rows; Y++) {
        uint8_t* Target = Out + Y * OutStride;
        for (uint32_t X = 0; X < Width; X++) memcpy(Target + 3 * X, Palette.Rgb[0], 3);
        memset(Target + 3 * Width, 0, OutStride - 3 * Width);
    }
    uint32_t At = 0;
    uint32_t X = 0;
    uint32_t Y = 0;
    for (;;) {
        if (Length - At < 2) return Y == Rows || (Y + 1 == Rows && X == Width);
        uint32_t Count = In[At];
        uint32_t Code = In[At + 1];
        At += 2;
        if (Count > 0) {
            // A run of one index (RLE8) or of two alternating ones (RLE4).
            if (Y >= Rows || Count > Width - X) return false;
            for (uint32_t I = 0; I < Count; I++) {
                uint32_t Index = !Nibbles ? Code : (I % 2 == 0 ? Code >> 4 : Code & 15);
                if (Index >= Palette.Count) return false;
                memcpy(Out + Y * OutStride + 3 * (X + I), Palette.Rgb[Index], 3);
            }
            X += Count;
        } else if (Code == 0) {
            if (Y >= Rows) return false;  // the end of a line past the last one
            X = 0;
            Y++;
        } else if (Code == 1) {
            return true;
        } else if (Code == 2) {
            if (Length - At < 2) return false;
            uint32_t Right = In[At];
            uint32_t Up = In[At + 1];
            At += 2;
            if (Right > Width - X || Up > Rows - Y) return false;
            X += Right;
            Y += Up;
        } else {
            // Code indices given one by one, padded to a whole 16-bit word.
            uint32_t Bytes = Nibbles ? (Code + 1) / 2 : Code;
            if (Y >= Rows || Code > Width - X || Bytes > Length - At) return false;
            for (uint32_t I = 0; I < Code; I++) {
                uint32_t Index = !Nibbles ? In[At + I] : (I % 2 == 0 ? In[At + I / 2] >> 4 : In[At + I / 2] & 15);
                if (Index >= Palette.Count) return false;
                memcpy(Out + Y * OutStride + 3 * (X + I), Palette.Rgb[Index], 3);
            }
            X += Code;
            At += Bytes;
            if (Bytes % 2 != 0 && At < Length) At++;
        }
    }
}

// Everything but the plain form, from the point where the header (with any
// part past its first 40 bytes, in Rest) has been read. Shows its box and
// leaves Pixels null on every failure.
void LoadOtherForm(BmpStream& Stream, const BmpForm& F, const uint8_t* Rest, int32_t& Width, int32_t& Height,
                   uint8_t*& Pixels)
{
    // Which form, and does it make sense.
    bool Os2 = F.HeaderSize == Os2HeaderSize;
    bool Rle = F.Compression == CompressionRle8 || F.Compression == CompressionRle4;
    bool BitFields = !Os2 && (F.Compression == CompressionBitFields || F.Compression == CompressionAlphaBitFields);
    bool BitsKnown = F.BitCount == 1 || F.BitCount == 4 || F.BitCount == 8 || F.BitCount == 16 ||
                     F.BitCount == 24 || F.BitCount == 32;
    bool Sensible = BitsKnown && F.Width >= 0 && F.Height != INT32_MIN;
    if (F.Compression == CompressionRle8) {
        Sensible = Sensible && F.BitCount == 8 && F.Height >= 0;
    } else if (F.Compression == CompressionRle4) {
        Sensible = Sensible && F.BitCount == 4 && F.Height >= 0;
    } else if (BitFields) {
        Sensible = Sensible && (F.BitCount == 16 || F.BitCount == 32);
    } else {
        Sensible = Sensible && F.Compression == CompressionNone;  // not JPEG, PNG, Huffman, RLE24, ...
    }
    bool Empty = F.Width == 0 || F.Height == 0;
    if (!Sensible || (Empty && F.SizeImage != 0)) {
        CloseAndShow(Stream.Source, UnsupportedText);
        return;
    }
    uint32_t Rows = F.Height < 0 ? 0u - static_cast<uint32_t>(F.Height) : static_cast<uint32_t>(F.Height);
    uint64_t OutStride = (static_cast<uint64_t>(F.Width) * 3 + 3) / 4 * 4;
    uint64_t InStride = (static_cast<uint64_t>(F.Width) * F.BitCount + 31) / 32 * 4;
    if (OutStride * Rows > LargestPictureBytes) {
        CloseAndShow(Stream.Source, UnsupportedText);
        return;
    }

    // The masks: after a 40-byte header, in the header past that.
    Channel Channels[3] = {};
    if (F.BitCount == 16 || F.BitCount == 32) {
        uint32_t Masks[3] = {0x7C00, 0x03E0, 0x001F};
        if (F.BitCount == 32) {
            Masks[0] = 0xFF0000;
            Masks[1] = 0xFF00;
            Masks[2] = 0xFF;
        }
        if (BitFields && F.HeaderSize == 40) {
            uint8_t Stored[16];
            uint32_t Length = F.Compression == CompressionAlphaBitFields ? 16 : 12;
            if (ReadStream(Stream, Stored, Length) != Length) {
                CloseAndShow(Stream.Source, HeaderText);
                return;
            }
            for (int C = 0; C < 3; C++) Masks[C] = ReadU32(Stored + 4 * C);
        } else if (BitFields) {
            for (int C = 0; C < 3; C++) Masks[C] = ReadU32(Rest + 4 * C);
        }
        bool Made = (Masks[0] & Masks[1]) == 0 && (Masks[0] & Masks[2]) == 0 && (Masks[1] & Masks[2]) == 0;
        for (int C = 0; C < 3 && Made; C++) Made = MakeChannel(Masks[C], F.BitCount, Channels[C]);
        if (!Made) {
            CloseAndShow(Stream.Source, UnsupportedText);
            return;
        }
    }

    // The palette: biClrUsed entries (0: all), but no more than the space
    // before the pixels holds when bfOffBits says where they start.
    BmpPalette Palette = {};
    uint64_t PixelStart = 0;
    if (F.BitCount <= 8) {
        uint32_t EntryBytes = F.HeaderSize == CoreHeaderSize ? 3 : 4;
        uint32_t Entries = F.ColoursUsed != 0 ? F.ColoursUsed : 1u << F.BitCount;
        if (Entries > 256) {
            CloseAndShow(Stream.Source, UnsupportedText);
            return;
        }
        if (F.OffBits > Stream.Position && (F.OffBits - Stream.Position) / EntryBytes < Entries) {
            Entries = static_cast<uint32_t>((F.OffBits - Stream.Position) / EntryBytes);
        }
        uint8_t Stored[256 * 4];
        if (ReadStream(Stream, Stored, Entries * EntryBytes) != Entries * EntryBytes) {
            CloseAndShow(Stream.Source, PaletteText);
            return;
        }
        for (uint32_t I = 0; I < Entries; I++) {
            Palette.Rgb[I][0] = Stored[I * EntryBytes + 2];
            Palette.Rgb[I][1] = Stored[I * EntryBytes + 1];
            Palette.Rgb[I][2] = Stored[I * EntryBytes];
        }
        Palette.Count = Entries;
        PixelStart = F.OffBits > Stream.Position ? F.OffBits : Stream.Position;
    } else {
        // A colour table here is only a hint for displays with few colours.
        uint64_t TableEnd = Stream.Position + uint64_t(4) * F.ColoursUsed;
        PixelStart = F.OffBits >= Stream.Position ? F.OffBits : TableEnd;
    }

    Width = F.Width;
    Height = static_cast<int32_t>(Rows);
    if (Empty) {
        // No pixels, nothing announced: the caller finds no buffer.
        CloseSource(Stream.Source);
        return;
    }

    // The pixel block must lie within the file before any of it is held.
    uint64_t Gap = PixelStart - Stream.Position;
    uint64_t BlockBytes = InStride * Rows;
    if (Rle) {
        BlockBytes = F.SizeImage;
        if (BlockBytes == 0) {
            // Unsized: the rest of the file.
            uint64_t Size = 0;
            BlockBytes = FileBytes(Stream.Source, Size) && Size > PixelStart ? Size - PixelStart : 0;
            if (BlockBytes > 0xFFFFFFFFu) BlockBytes = 0xFFFFFFFFu;
        }
        uint64_t Allowance = RlePixelsPerByte * BlockBytes;
        if (Allowance < RleSmallestAllowance) Allowance = RleSmallestAllowance;
        if (static_cast<uint64_t>(F.Width) * Rows > Allowance) BlockBytes = 0;
    }
    if (BlockBytes == 0 || BlockBytes > 0xFFFFFFFFu || !FileHolds(Stream.Source, Stream.Position, Gap + BlockBytes) ||
        !SkipStream(Stream, Gap)) {
        CloseAndShow(Stream.Source, DataText);
        return;
    }
    uint32_t Length = static_cast<uint32_t>(BlockBytes);
    uint8_t* Block = AllocateBytes(Length);
    if (ReadStream(Stream, Block, Length) != Length) {
        ReleaseBytes(Block);
        CloseAndShow(Stream.Source, DataText);
        return;
    }
    CloseSource(Stream.Source);

    uint8_t* Picture = AllocateBytes(static_cast<uint32_t>(OutStride * Rows));
    bool Decoded = Rle ? DecodeRle(F, Block, Length, Palette, Picture, OutStride)
                       : DecodeRows(F, Block, InStride, Palette, Channels, Picture, OutStride);
    ReleaseBytes(Block);
    if (!Decoded) {
        // Never half a picture.
        ReleaseBytes(Picture);
        ShowBmpBox(Stream.Source, DataText);
        return;
    }
    Pixels = Picture;
}

}  // namespace

namespace {

// The reader proper, past opening the file.
void LoadFromSource(BmpSource& Source, int32_t& Width, int32_t& Height, uint8_t*& Pixels)
{
    uint8_t FileHeader[14];
    uint8_t InfoHeader[40];
    DWORD FileHeaderRead = ReadSource(Source, FileHeader, sizeof(FileHeader));
    DWORD InfoHeaderRead = ReadSource(Source, InfoHeader, sizeof(InfoHeader));
    // A header of a form the reader does not know is refused as soon as its
    // size is known, even in a file too short for 40 bytes.
    uint32_t BiSize = InfoHeaderRead >= 4 ? ReadU32(InfoHeader) : 0;
    if (FileHeaderRead == sizeof(FileHeader) && InfoHeaderRead >= 4 && !IsAnyHeader(BiSize)) {
        CloseSource(Source);
        ShowBmpBox(Source, UnsupportedText);
        return;
    }
    // The two short OS/2 headers may come in a file shorter than 54 bytes;
    // what the 40-byte read took past them is kept for what follows.
    bool ShortHeader = BiSize == CoreHeaderSize || BiSize == Os2ShortHeaderSize;
    bool HeaderComplete = ShortHeader ? InfoHeaderRead >= BiSize : InfoHeaderRead == sizeof(InfoHeader);
    if (FileHeaderRead != sizeof(FileHeader) || !HeaderComplete) {
        CloseSource(Source);
        ShowBmpBox(Source, HeaderText);
        return;
    }
    // The later forms go on past the first 40 bytes: their masks are there,
    // and the colour table and the pixels come after it.
    uint8_t Rest[LargestInfoHeader - sizeof(InfoHeader)] = {};
    if (BiSize > sizeof(InfoHeader)) {
        DWORD Wanted = BiSize - sizeof(InfoHeader);
        if (ReadSource(Source, Rest, Wanted) != Wanted) {
            CloseSource(Source);
            ShowBmpBox(Source, HeaderText);
            return;
        }
    }

    BmpForm Form = {};
    Form.HeaderSize = BiSize;
    Form.OffBits = ReadU32(FileHeader + 10);
    if (BiSize == CoreHeaderSize) {
        Form.Width = ReadU16(InfoHeader + 4);
        Form.Height = ReadU16(InfoHeader + 6);
        Form.BitCount = ReadU16(InfoHeader + 10);
    } else if (BiSize == Os2ShortHeaderSize) {
        Form.Width = ReadS32(InfoHeader + 4);
        Form.Height = ReadS32(InfoHeader + 8);
        Form.BitCount = ReadU16(InfoHeader + 14);
    } else {
        Form.Width = ReadS32(InfoHeader + 4);
        Form.Height = ReadS32(InfoHeader + 8);
        Form.BitCount = ReadU16(InfoHeader + 14);
        Form.Compression = ReadU32(InfoHeader + 16);
        Form.SizeImage = ReadU32(InfoHeader + 20);
        Form.ColoursUsed = ReadU32(InfoHeader + 32);
    }
    if (!IsKnownInfoHeader(BiSize) || !IsPlainForm(Form.Width, Form.Height, Form.BitCount, Form.Compression)) {
        BmpStream Stream = {Source, uint64_t(14) + BiSize, InfoHeader + (ShortHeader ? BiSize : sizeof(InfoHeader)),
                            ShortHeader ? InfoHeaderRead - BiSize : 0};
        LoadOtherForm(Stream, Form, Rest, Width, Height, Pixels);
        return;
    }

    // The plain form, read as it always was: the file header only to get past
    // it, the colour table skipped by its announced length, the pixels right
    // after it whatever bfOffBits says.
    if (!IsSupportedPicture(Form.Width, Form.Height, Form.BitCount, Form.SizeImage, Form.ColoursUsed)) {
        CloseSource(Source);
        ShowBmpBox(Source, UnsupportedText);
        return;
    }

    uint64_t Position = uint64_t(14) + BiSize;
    bool Complete = false;
    ReleaseBytes(ReadBlock(Source, Position, 4 * Form.ColoursUsed, Complete));
    if (!Complete) {
        CloseSource(Source);
        ShowBmpBox(Source, PaletteText);
        return;
    }
    Position += uint64_t(4) * Form.ColoursUsed;

    Width = Form.Width;
    Height = Form.Height;
    uint32_t PixelBytes = Form.SizeImage;
    if (PixelBytes == 0) {
        PixelBytes = static_cast<uint32_t>(Width * Height * Form.BitCount / 8);
    }

    uint8_t* Buffer = ReadBlock(Source, Position, PixelBytes, Complete);
    if (!Complete) {
        CloseSource(Source);
        ShowBmpBox(Source, DataText);
        return;
    }
    CloseSource(Source);

    // BGR to RGB, straight through the buffer: rows carry no fill bytes.
    uint32_t PixelCount = static_cast<uint32_t>(Width) * static_cast<uint32_t>(Height);
    for (uint32_t I = 0; I < PixelCount; I++) {
        uint8_t Blue = Buffer[3 * I];
        Buffer[3 * I] = Buffer[3 * I + 2];
        Buffer[3 * I + 2] = Blue;
    }
    Pixels = Buffer;
}

}  // namespace

void LoadBmp(const char* FileName, int32_t& Width, int32_t& Height, uint8_t*& Pixels)
{
    BmpSource Source = {nullptr, nullptr, 0, 0, nullptr};
    Source.File = CreateFileA(FileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (Source.File == INVALID_HANDLE_VALUE) {
        ShortText Text = MakeShortText("Error opening \"");
        AppendShortText(Text, FileName);
        ShowBmpBox(Source, Text.Chars);
        return;
    }
    LoadFromSource(Source, Width, Height, Pixels);
}

const char* DecodeBmp(const uint8_t* Bytes, uint32_t Length, int32_t& Width, int32_t& Height, uint8_t*& Pixels)
{
    static const uint8_t Nothing = 0;
    BmpSource Source = {nullptr, Bytes != nullptr ? Bytes : &Nothing, Bytes != nullptr ? Length : 0, 0, nullptr};
    LoadFromSource(Source, Width, Height, Pixels);
    if (Pixels == nullptr && Source.Problem == nullptr) Source.Problem = "Empty picture";
    return Pixels == nullptr ? Source.Problem : nullptr;
}
