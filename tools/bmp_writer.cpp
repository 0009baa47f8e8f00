// BMP files of the generated pictures, byte for byte the same on every build.

#include "tools/bmp_writer.h"

#include <cstdio>

// Lays out a whole BMP in a byte vector, headers first and pixels after, then writes it with a
// single fwrite. The words are appended low byte first, so the order of the calls is the file's
// layout.
void PutU16(std::vector<uint8_t>& Out, uint32_t v)
{
    Out.push_back(static_cast<uint8_t>(v));
    Out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& Out, uint32_t v)
{
    // Low half first: 0x12345678 goes out as 78 56 34 12.
    PutU16(Out, v & 0xFFFF);
    PutU16(Out, v >> 16);
}

bool WriteBmp(const std::string& Path, int Width, int Height, const std::vector<uint8_t>& Rgb)
{
    if (Width % 4 != 0) {
        fprintf(stderr, "texgen: %s: width %d is not a multiple of 4\n", Path.c_str(), Width);
        return false;
    }
    // The headers take their sizes from this, the pixel loop from Rgb.size(), so the two must
    // agree: 152 x 57 needs 25992 bytes.
    uint32_t PixelBytes = static_cast<uint32_t>(Width) * Height * 3;
    std::vector<uint8_t> Out;
    Out.push_back('B');
    Out.push_back('M');
    PutU32(Out, 54 + PixelBytes);
    PutU16(Out, 0);
    PutU16(Out, 0);
    PutU32(Out, 54);
    PutU32(Out, 40);
    PutU32(Out, static_cast<uint32_t>(Width));
    PutU32(Out, static_cast<uint32_t>(Height));
    PutU16(Out, 1);
    PutU16(Out, 24);
    PutU32(Out, 0);
    PutU32(Out, PixelBytes);
    PutU32(Out, 2835);
    PutU32(Out, 2835);
    PutU32(Out, 0);
    PutU32(Out, 0);
    // BMP keeps each pixel as blue, green, red.
    for (size_t i = 0; i < Rgb.size(); i += 3) {
        Out.push_back(Rgb[i + 2]);
        Out.push_back(Rgb[i + 1]);
        Out.push_back(Rgb[i]);
    }
    FILE* File = fopen(Path.c_str(), "wb");
    if (File == nullptr) {
        fprintf(stderr, "texgen: cannot write %s\n", Path.c_str());
        return false;
    }
    bool Written = fwrite(Out.data(), 1, Out.size(), File) == Out.size();
    // fclose comes first in the test so the file is closed even after a short write; it also
    // reports a failed flush.
    Written = fclose(File) == 0 && Written;
    if (!Written) fprintf(stderr, "texgen: error writing %s\n", Path.c_str());
    return Written;
}
