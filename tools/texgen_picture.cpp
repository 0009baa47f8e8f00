// The generated pictures: made in linear light, quantized with dither, sampled.

#include "tools/texgen_picture.h"

namespace {

// Pow gives 0 for zero and negative input, so a negative channel turns black.
double ToLinear(double Display) { return Pow(Display, 2.2); }

}  // namespace

Vec Colour(double r, double g, double b) { return {ToLinear(r), ToLinear(g), ToLinear(b)}; }

Image MakeImage(int Width, int Height)
{
    Image Picture;
    Picture.Width = Width;
    Picture.Height = Height;
    Picture.Linear.assign(static_cast<size_t>(Width) * Height, Vec{0.0, 0.0, 0.0});
    return Picture;
}

std::vector<uint8_t> Quantize(const Image& Picture, uint32_t Seed)
{
    std::vector<uint8_t> Rgb(Picture.Linear.size() * 3);
    for (int y = 0; y < Picture.Height; y++) {
        for (int x = 0; x < Picture.Width; x++) {
            size_t Index = static_cast<size_t>(y) * Picture.Width + x;
            Vec c = Picture.Linear[Index];
            double Channels[3] = {c.x, c.y, c.z};
            for (int k = 0; k < 3; k++) {
                // Adding k to the seed gives each channel its own dither pattern.
                uint32_t h = Hash3(static_cast<uint32_t>(x), static_cast<uint32_t>(y), Seed + static_cast<uint32_t>(k));
                // Two uniform values less 1 give a triangular spread in [-1, 1) around zero;
                // rehashing h supplies the second.
                double Noise = Unit(h) + Unit(Hash(h)) - 1.0;
                double Display = Pow(Clamp(Channels[k], 0.0, 1.0), 1.0 / 2.2) * 255.0 + Noise;
                // Clamped again after the dither: 255 + 0.8 would round to 256, which does not fit
                // a byte.
                Rgb[Index * 3 + k] = static_cast<uint8_t>(Clamp(std::floor(Display + 0.5), 0.0, 255.0));
            }
        }
    }
    return Rgb;
}

Vec Sample(const Texture& Tex, double s, double t)
{
    // With Width 256, s = 0.5 gives x = 127.5, an equal blend of texels 127 and 128.
    double x = s * Tex.Width - 0.5;
    double y = t * Tex.Height - 0.5;
    double fx = std::floor(x);
    double fy = std::floor(y);
    double tx = x - fx;
    double ty = y - fy;
    auto Texel = [&](int xi, int yi) {
        // At s = 0, x is -0.5 and the neighbours are -1 and 0; both read texel 0, so the edge
        // colour holds.
        xi = xi < 0 ? 0 : (xi >= Tex.Width ? Tex.Width - 1 : xi);
        yi = yi < 0 ? 0 : (yi >= Tex.Height ? Tex.Height - 1 : yi);
        const uint8_t* p = &Tex.Rgb[(static_cast<size_t>(yi) * Tex.Width + xi) * 3];
        // Only scaled, not passed through ToLinear, so the blend and the result stay in display
        // values.
        return Vec{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
    };
    int x0 = static_cast<int>(fx);
    int y0 = static_cast<int>(fy);
    Vec a = Mix(Texel(x0, y0), Texel(x0 + 1, y0), tx);
    Vec b = Mix(Texel(x0, y0 + 1), Texel(x0 + 1, y0 + 1), tx);
    return Mix(a, b, ty);
}
