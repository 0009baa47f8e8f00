/*
 * Gives the render tests reference values worked out on the CPU: a mask of the pixels that lie in
 * front of the backdrop, and picture colours filtered at a texture coordinate. LoadPicture fills a
 * BmpPicture from disk; SamplePicture then indexes it unchecked, so pass it only a picture that
 * loaded.
 */
#include "tests/render/offscreen_scene.h"

#include <cmath>
#include <cstdio>

double BackdropDepth()
{
    const double Near = 1.0, Far = 100.0, EyeZ = -2.5;
    // Perspective depth at eye z = -2.5: 1.0202 - 0.8081 = 0.2121, which the return line maps from
    // [-1, 1] to about 0.6061.
    const double Ndc = (Far + Near) / (Far - Near) + 2.0 * Far * Near / ((Far - Near) * EyeZ);
    return 0.5 * (Ndc + 1.0);
}

std::vector<uint8_t> SurfaceMask(const FrameImage& Frame)
{
    // Two steps of the 16-bit depth buffer below the backdrop.
    const float Limit = static_cast<float>(BackdropDepth() - 2.0 / 65535.0);
    std::vector<uint8_t> Mask(Frame.Depth.size());
    for (size_t I = 0; I < Mask.size(); I++) Mask[I] = Frame.Depth[I] < Limit ? 1 : 0;
    return Mask;
}

bool LoadPicture(const std::string& Path, BmpPicture& Out)
{
    FILE* File = std::fopen(Path.c_str(), "rb");
    if (File == nullptr) return false;
    std::vector<uint8_t> Bytes;
    uint8_t Chunk[65536];
    size_t Got;
    while ((Got = std::fread(Chunk, 1, sizeof Chunk, File)) > 0) Bytes.insert(Bytes.end(), Chunk, Chunk + Got);
    std::fclose(File);
    if (Bytes.size() < 54) return false;
    auto Get32 = [&Bytes](size_t At) {
        return static_cast<uint32_t>(Bytes[At]) | static_cast<uint32_t>(Bytes[At + 1]) << 8 |
               static_cast<uint32_t>(Bytes[At + 2]) << 16 | static_cast<uint32_t>(Bytes[At + 3]) << 24;
    };
    Out.Width = static_cast<int32_t>(Get32(18));
    Out.Height = static_cast<int32_t>(Get32(22));
    const size_t Start = 54 + 4 * static_cast<size_t>(Get32(46));
    // Rows are padded to a multiple of four bytes: width 5 needs 15 and takes 16.
    const size_t Stride = (static_cast<size_t>(Out.Width) * 3 + 3) / 4 * 4;
    // Out already holds the header's width and height when this returns false.
    if (Out.Width <= 0 || Out.Height <= 0 || Bytes.size() < Start + Stride * Out.Height) return false;
    Out.Rgb.resize(static_cast<size_t>(Out.Width) * Out.Height * 3);
    for (int Y = 0; Y < Out.Height; Y++) {
        for (int X = 0; X < Out.Width; X++) {
            const uint8_t* Bgr = &Bytes[Start + Y * Stride + X * 3];
            uint8_t* Rgb = &Out.Rgb[(static_cast<size_t>(Y) * Out.Width + X) * 3];
            Rgb[0] = Bgr[2];
            Rgb[1] = Bgr[1];
            Rgb[2] = Bgr[0];
        }
    }
    return true;
}

void SamplePicture(const BmpPicture& P, double S, double T, double Rgb[3])
{
    // Texel centres sit at half steps, hence the 0.5. With width 4, S = 0 gives U = -0.5, so
    // columns -1 and 0 weigh half each.
    const double U = S * P.Width - 0.5, V = T * P.Height - 0.5;
    const double U0 = std::floor(U), V0 = std::floor(V);
    const double Fu = U - U0, Fv = V - V0;
    auto Texel = [&P](long X, long Y, int C) {
        // The remainder keeps the sign of X, so the width is added before the second one: -1 of 4
        // becomes 3.
        X = ((X % P.Width) + P.Width) % P.Width;
        Y = ((Y % P.Height) + P.Height) % P.Height;
        return static_cast<double>(P.Rgb[(static_cast<size_t>(Y) * P.Width + X) * 3 + C]);
    };
    const long X0 = static_cast<long>(U0), Y0 = static_cast<long>(V0);
    for (int C = 0; C < 3; C++) {
        Rgb[C] = (1 - Fu) * (1 - Fv) * Texel(X0, Y0, C) + Fu * (1 - Fv) * Texel(X0 + 1, Y0, C) +
                 (1 - Fu) * Fv * Texel(X0, Y0 + 1, C) + Fu * Fv * Texel(X0 + 1, Y0 + 1, C);
    }
}

std::string PicturePath(const char* Name) { return std::string(GLIMMERAX_PICTURE_DIR) + "/" + Name; }
