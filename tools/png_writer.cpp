// A small PNG writer (stored deflate blocks) for frames and icons.

#include "tools/png_writer.h"

#include <cstdio>
#include <vector>

namespace {

uint32_t Crc32(const uint8_t* Data, size_t Size, uint32_t Crc = 0)
{
    Crc = ~Crc;
    for (size_t I = 0; I < Size; I++) {
        Crc ^= Data[I];
        for (int B = 0; B < 8; B++) Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
    }
    return ~Crc;
}

void Put32(std::vector<uint8_t>& Out, uint32_t V)
{
    for (int S = 24; S >= 0; S -= 8) Out.push_back(static_cast<uint8_t>(V >> S));
}

void Chunk(std::vector<uint8_t>& Out, const char* Type, const std::vector<uint8_t>& Data)
{
    Put32(Out, static_cast<uint32_t>(Data.size()));
    std::vector<uint8_t> Body(Type, Type + 4);
    Body.insert(Body.end(), Data.begin(), Data.end());
    Out.insert(Out.end(), Body.begin(), Body.end());
    Put32(Out, Crc32(Body.data(), Body.size()));
}

}  // namespace

bool WritePng(const std::string& Path, const uint8_t* Rgba, int Width, int Height)
{
    // Scanlines top-down, each behind a filter byte of 0.
    std::vector<uint8_t> Raw;
    Raw.reserve(static_cast<size_t>(Height) * (Width * 4 + 1));
    for (int Y = Height - 1; Y >= 0; Y--) {
        Raw.push_back(0);
        const uint8_t* Row = Rgba + static_cast<size_t>(Y) * Width * 4;
        Raw.insert(Raw.end(), Row, Row + Width * 4);
    }

    // A zlib stream of stored deflate blocks: no compression library needed.
    std::vector<uint8_t> Z = {0x78, 0x01};
    uint32_t A = 1, B = 0;
    for (uint8_t Byte : Raw) {
        A = (A + Byte) % 65521;
        B = (B + A) % 65521;
    }
    size_t At = 0;
    do {
        size_t Size = Raw.size() - At < 65535 ? Raw.size() - At : 65535;
        Z.push_back(At + Size == Raw.size() ? 1 : 0);
        Z.push_back(static_cast<uint8_t>(Size));
        Z.push_back(static_cast<uint8_t>(Size >> 8));
        Z.push_back(static_cast<uint8_t>(~Size));
        Z.push_back(static_cast<uint8_t>(~Size >> 8));
        Z.insert(Z.end(), Raw.begin() + static_cast<long>(At), Raw.begin() + static_cast<long>(At + Size));
        At += Size;
    } while (At < Raw.size());
    Put32(Z, (B << 16) | A);

    std::vector<uint8_t> Png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> Header;
    Put32(Header, static_cast<uint32_t>(Width));
    Put32(Header, static_cast<uint32_t>(Height));
    Header.insert(Header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    Chunk(Png, "IHDR", Header);
    Chunk(Png, "IDAT", Z);
    Chunk(Png, "IEND", {});

    FILE* File = std::fopen(Path.c_str(), "wb");
    if (File == nullptr) return false;
    bool Ok = std::fwrite(Png.data(), 1, Png.size(), File) == Png.size();
    Ok = std::fclose(File) == 0 && Ok;
    return Ok;
}
