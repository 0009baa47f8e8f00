// The backdrop picture (background.bmp, and the installer's pictures' ground).

#include "tools/backdrop.h"

#include "tools/texgen_noise.h"

Image MakeBackground(int Width, int Height)
{
    Image Picture = MakeImage(Width, Height);
    Vec Top = Colour(0.13, 0.09, 0.21);
    Vec Bottom = Colour(0.025, 0.02, 0.045);
    Vec Glow = Colour(0.27, 0.20, 0.36);
    Vec Beam = Colour(0.24, 0.19, 0.34);
    double Aspect = static_cast<double>(Width) / Height;
    for (int j = 0; j < Height; j++) {
        for (int i = 0; i < Width; i++) {
            double u = (i + 0.5) / Width;
            double v = (j + 0.5) / Height;  // 0 at the bottom
            Vec c = Mix(Bottom, Top, SmoothStep(0.0, 1.0, v));
            double dx = (u - 0.5) * Aspect;
            double dy = v - 0.5;
            double Radius2 = dx * dx + dy * dy;
            // A quiet halo behind the blobs lifts their dark edges off the backdrop.
            c = Mix(c, Glow, 0.8 * Exp(-Radius2 * 4.0));
            // Soft shafts of light falling from above the top edge.
            double Slope = dx / (1.6 - v);
            double Shafts = Fbm(Slope * 7.0, 0.5, 3, 0xBEA3u);
            Shafts = SmoothStep(0.38, 0.78, Shafts) * SmoothStep(0.15, 1.0, v) * 0.75;
            c = c + Beam * Shafts;
            // Slow clouds of light, barely there.
            double n = Fbm(u * 3.0 * Aspect, v * 3.0, 5, 0xC0FFEEu);
            c = c * (0.85 + 0.30 * n);
            // Vignette.
            double Corner = dx * dx / (Aspect * Aspect * 0.25) + dy * dy / 0.25;
            c = c * (1.0 - 0.45 * SmoothStep(0.3, 1.8, Corner));
            Picture.Linear[static_cast<size_t>(j) * Width + i] = c;
        }
    }
    return Picture;
}
