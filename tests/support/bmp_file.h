#pragma once

// Crafted BMP files for tests: the reader's, and fixtures that need pictures.

#include <cstdint>
#include <vector>

struct BmpFields {
    char Signature[2] = {'B', 'M'};
    uint32_t OffBits = 54;
    int32_t Width = 4;
    int32_t Height = 2;
    uint16_t BitCount = 24;
    uint32_t Compression = 0;
    uint32_t SizeImage = 0;
    uint32_t ClrUsed = 0;
};

inline void PutLe(std::vector<uint8_t>& Out, uint32_t Value, int Bytes)
{
    for (int I = 0; I < Bytes; I++) Out.push_back(static_cast<uint8_t>(Value >> (8 * I)));
}

// The two headers, exactly 54 bytes.
inline std::vector<uint8_t> BmpHeaders(const BmpFields& F)
{
    std::vector<uint8_t> Out;
    Out.push_back(static_cast<uint8_t>(F.Signature[0]));
    Out.push_back(static_cast<uint8_t>(F.Signature[1]));
    PutLe(Out, 0, 4);  // bfSize: nobody reads it
    PutLe(Out, 0, 4);  // reserved
    PutLe(Out, F.OffBits, 4);
    PutLe(Out, 40, 4);
    PutLe(Out, static_cast<uint32_t>(F.Width), 4);
    PutLe(Out, static_cast<uint32_t>(F.Height), 4);
    PutLe(Out, 1, 2);
    PutLe(Out, F.BitCount, 2);
    PutLe(Out, F.Compression, 4);
    PutLe(Out, F.SizeImage, 4);
    PutLe(Out, 2835, 4);
    PutLe(Out, 2835, 4);
    PutLe(Out, F.ClrUsed, 4);
    PutLe(Out, 0, 4);
    return Out;
}

// Headers, then PaletteBytes bytes of 0xEE, then PixelBytes bytes counting
// up from 1 (so every byte's place is visible).
inline std::vector<uint8_t> BmpFile(const BmpFields& F, uint32_t PaletteBytes, uint32_t PixelBytes)
{
    std::vector<uint8_t> Out = BmpHeaders(F);
    Out.insert(Out.end(), PaletteBytes, 0xEE);
    for (uint32_t I = 0; I < PixelBytes; I++) Out.push_back(static_cast<uint8_t>(I + 1));
    return Out;
}

// A 4 x 2, 24-bit bottom-up picture, pixel block sized by biSizeImage:
// small enough to read at a glance, for fixtures that need the two pictures.
inline std::vector<uint8_t> SmallBmp()
{
    BmpFields Fields;
    Fields.SizeImage = 4 * 3 * 2;
    return BmpFile(Fields, 0, Fields.SizeImage);
}

// The counting pixel block after the reader's swap of the first Pixels
// groups of three.
inline std::vector<uint8_t> SwappedCounting(uint32_t PixelBytes, uint32_t Pixels)
{
    std::vector<uint8_t> Out;
    for (uint32_t I = 0; I < PixelBytes; I++) Out.push_back(static_cast<uint8_t>(I + 1));
    for (uint32_t P = 0; P < Pixels; P++) {
        uint8_t T = Out[3 * P];
        Out[3 * P] = Out[3 * P + 2];
        Out[3 * P + 2] = T;
    }
    return Out;
}
