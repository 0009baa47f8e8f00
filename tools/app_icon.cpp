// The application icon and the installer's pictures.

#include "tools/app_icon.h"

#include <cstdio>
#include <vector>

#include "tools/backdrop.h"
#include "tools/bmp_writer.h"
#include "tools/png_writer.h"

namespace {

// Two merged blobs in chrome on a clear background, seen head-on, with the
// sphere map's texture coordinates for the view along -z. 4 x 4 samples a
// pixel give the edge its coverage. RGBA, rows bottom-up.
std::vector<uint8_t> MakeIcon(int Size, const Texture& Chrome)
{
    const Vec Centres[2] = {{-0.2, 0.16, 0.0}, {0.24, -0.2, 0.0}};
    const double Weights[2] = {0.30, 0.21};
    auto Field = [&](Vec p) {
        double Sum = 0.0;
        for (int b = 0; b < 2; b++) {
            Vec d = p - Centres[b];
            Sum = Sum + Weights[b] * Weights[b] / (Dot(d, d) + 1e-12);
        }
        return Sum;
    };
    std::vector<uint8_t> Rgba(static_cast<size_t>(Size) * Size * 4, 0);
    const int Samples = 4;
    for (int j = 0; j < Size; j++) {
        for (int i = 0; i < Size; i++) {
            Vec Sum = {0.0, 0.0, 0.0};
            int Covered = 0;
            for (int sj = 0; sj < Samples; sj++) {
                for (int si = 0; si < Samples; si++) {
                    double x = ((i + (si + 0.5) / Samples) / Size * 2.0 - 1.0) * 0.82;
                    double y = ((j + (sj + 0.5) / Samples) / Size * 2.0 - 1.0) * 0.82;
                    // From the front, z = 1, down to the blobs' plane.
                    double z = 1.0, Previous = Field({x, y, z}) - 1.0;
                    if (Field({x, y, 0.0}) < 1.0) continue;
                    while (z > 0.0) {
                        double Next = z - 0.004;
                        double Value = Field({x, y, Next}) - 1.0;
                        if (Value >= 0.0) {
                            z = z - 0.004 * (-Previous / (Value - Previous));
                            break;
                        }
                        Previous = Value;
                        z = Next;
                    }
                    Vec p = {x, y, z < 0.0 ? 0.0 : z};
                    const double e = 1e-5;
                    Vec g = {Field(p + Vec{e, 0, 0}) - Field(p - Vec{e, 0, 0}),
                             Field(p + Vec{0, e, 0}) - Field(p - Vec{0, e, 0}),
                             Field(p + Vec{0, 0, e}) - Field(p - Vec{0, 0, e})};
                    // The program's normal: outward in x and y, inward in z,
                    // which is what its sphere map is painted for.
                    Vec n = Normalize(Vec{-g.x, -g.y, g.z});
                    Vec u = {0.0, 0.0, -1.0};
                    Vec r = u - n * (2.0 * Dot(n, u));
                    double m = 2.0 * std::sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
                    Sum = Sum + Sample(Chrome, r.x / m + 0.5, r.y / m + 0.5);
                    Covered++;
                }
            }
            if (Covered == 0) continue;
            Vec c = Sum * (1.0 / Covered);
            uint8_t* Out = &Rgba[(static_cast<size_t>(j) * Size + i) * 4];
            Out[0] = static_cast<uint8_t>(Clamp(std::floor(c.x * 255.0 + 0.5), 0.0, 255.0));
            Out[1] = static_cast<uint8_t>(Clamp(std::floor(c.y * 255.0 + 0.5), 0.0, 255.0));
            Out[2] = static_cast<uint8_t>(Clamp(std::floor(c.z * 255.0 + 0.5), 0.0, 255.0));
            Out[3] = static_cast<uint8_t>(Covered * 255 / (Samples * Samples));
        }
    }
    return Rgba;
}

}  // namespace

// A Windows icon file: 32-bit BMP entries with an empty AND mask (the alpha
// channel does the masking) up to 48 pixels, a PNG entry for 256.
bool WriteIco(const std::string& Directory, const Texture& Chrome)
{
    const int Sizes[4] = {16, 32, 48, 256};
    std::vector<std::vector<uint8_t>> Entries;
    for (int Size : Sizes) {
        std::vector<uint8_t> Rgba = MakeIcon(Size, Chrome);
        std::vector<uint8_t> Entry;
        if (Size == 256) {
            const std::string Png = Directory + "/glimmerax-256.png";
            if (!WritePng(Png, Rgba.data(), Size, Size)) return false;
            FILE* File = fopen(Png.c_str(), "rb");
            if (File == nullptr) return false;
            uint8_t Chunk[65536];
            size_t Got;
            while ((Got = fread(Chunk, 1, sizeof Chunk, File)) > 0) Entry.insert(Entry.end(), Chunk, Chunk + Got);
            fclose(File);
        } else {
            if (Size == 48 && !WritePng(Directory + "/glimmerax-48.png", Rgba.data(), Size, Size)) return false;
            PutU32(Entry, 40);
            PutU32(Entry, static_cast<uint32_t>(Size));
            PutU32(Entry, static_cast<uint32_t>(Size * 2));  // colour and mask together
            PutU16(Entry, 1);
            PutU16(Entry, 32);
            for (int k = 0; k < 6; k++) PutU32(Entry, 0);
            for (size_t p = 0; p < Rgba.size(); p += 4) {
                Entry.push_back(Rgba[p + 2]);
                Entry.push_back(Rgba[p + 1]);
                Entry.push_back(Rgba[p]);
                Entry.push_back(Rgba[p + 3]);
            }
            const size_t MaskRow = (static_cast<size_t>(Size) + 31) / 32 * 4;
            Entry.insert(Entry.end(), MaskRow * Size, 0);
        }
        Entries.push_back(Entry);
    }
    std::vector<uint8_t> Out;
    PutU16(Out, 0);
    PutU16(Out, 1);
    PutU16(Out, 4);
    uint32_t Offset = 6 + 16 * 4;
    for (int k = 0; k < 4; k++) {
        Out.push_back(static_cast<uint8_t>(Sizes[k] == 256 ? 0 : Sizes[k]));
        Out.push_back(static_cast<uint8_t>(Sizes[k] == 256 ? 0 : Sizes[k]));
        Out.push_back(0);
        Out.push_back(0);
        PutU16(Out, 1);
        PutU16(Out, 32);
        PutU32(Out, static_cast<uint32_t>(Entries[k].size()));
        PutU32(Out, Offset);
        Offset += static_cast<uint32_t>(Entries[k].size());
    }
    for (const std::vector<uint8_t>& Entry : Entries) Out.insert(Out.end(), Entry.begin(), Entry.end());
    const std::string Path = Directory + "/glimmerax.ico";
    FILE* File = fopen(Path.c_str(), "wb");
    if (File == nullptr) return false;
    bool Ok = fwrite(Out.data(), 1, Out.size(), File) == Out.size();
    Ok = fclose(File) == 0 && Ok;
    return Ok;
}

// The Windows installer's header picture: a strip of the backdrop with the
// icon's blobs at its right end, where the installer shows it (150 x 57;
// 152 wide so the BMP rows need no fill bytes).
bool WriteHeader(const std::string& Directory, const Texture& Chrome)
{
    const int Width = 152, Height = 57;
    std::vector<uint8_t> Rgb = Quantize(MakeBackground(Width, Height), 0x4EADu);
    std::vector<uint8_t> Blob = MakeIcon(Height, Chrome);
    const int Left = Width - Height - 2;
    for (int j = 0; j < Height; j++) {
        for (int i = 0; i < Height; i++) {
            const uint8_t* In = &Blob[(static_cast<size_t>(j) * Height + i) * 4];
            uint8_t* Out = &Rgb[(static_cast<size_t>(j) * Width + Left + i) * 3];
            for (int k = 0; k < 3; k++) Out[k] = static_cast<uint8_t>((In[k] * In[3] + Out[k] * (255 - In[3]) + 127) / 255);
        }
    }
    return WriteBmp(Directory + "/glimmerax-header.bmp", Width, Height, Rgb);
}

// The installer's welcome and finish pages: the backdrop upright, the
// blobs large in its middle (164 x 314, the size those pages show).
bool WriteWelcome(const std::string& Directory, const Texture& Chrome)
{
    const int Width = 164, Height = 314, Size = 140;
    std::vector<uint8_t> Rgb = Quantize(MakeBackground(Width, Height), 0x3E1Cu);
    std::vector<uint8_t> Blob = MakeIcon(Size, Chrome);
    const int Left = (Width - Size) / 2, Bottom = (Height - Size) / 2;
    for (int j = 0; j < Size; j++) {
        for (int i = 0; i < Size; i++) {
            const uint8_t* In = &Blob[(static_cast<size_t>(j) * Size + i) * 4];
            uint8_t* Out = &Rgb[(static_cast<size_t>(Bottom + j) * Width + Left + i) * 3];
            for (int k = 0; k < 3; k++) Out[k] = static_cast<uint8_t>((In[k] * In[3] + Out[k] * (255 - In[3]) + 127) / 255);
        }
    }
    return WriteBmp(Directory + "/glimmerax-welcome.bmp", Width, Height, Rgb);
}
