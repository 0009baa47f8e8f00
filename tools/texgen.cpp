// Writes the two pictures the demo reads: chrome.bmp, a sphere map of a
// studio sky for the chrome look, and background.bmp, the backdrop.
//
//   texgen OUTPUT_DIR             writes OUTPUT_DIR/chrome.bmp and OUTPUT_DIR/background.bmp
//   texgen OUTPUT_DIR --preview   also writes preview.bmp: blobs in chrome over the backdrop
//   texgen --icon ICON_DIR        writes the application icon: glimmerax.ico (16, 32, 48
//                                 and 256 pixels) and glimmerax-48.png, glimmerax-256.png,
//                                 and the installer's pictures glimmerax-header.bmp and
//                                 glimmerax-welcome.bmp
//
// The output is the same byte for byte on every build: only + - * / and sqrt
// (all exactly rounded) touch the colours, exp and log are our own, noise and
// dither come from an integer hash, and the build turns off contraction.

#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tools/png_writer.h"

namespace {

// ---------------------------------------------------------------- math

struct Vec {
    double x, y, z;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Normalize(Vec a) { return a * (1.0 / std::sqrt(Dot(a, a))); }

const double Ln2 = 0.69314718055994530942;

// exp by reduction to [-ln2/2, ln2/2] and a fixed Taylor sum; ldexp is exact.
double Exp(double x)
{
    if (x < -700.0) return 0.0;
    if (x > 700.0) x = 700.0;
    double k = std::floor(x / Ln2 + 0.5);
    double r = x - k * Ln2;
    double Term = 1.0;
    double Sum = 1.0;
    for (int n = 1; n <= 18; n++) {
        Term = Term * r / n;
        Sum = Sum + Term;
    }
    return std::ldexp(Sum, static_cast<int>(k));
}

// log by frexp (exact) and the atanh series on [sqrt(1/2), sqrt(2)].
double Log(double x)
{
    if (x <= 0.0) return -745.0;
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < 0.70710678118654752440) {
        m = m * 2.0;
        e = e - 1;
    }
    double z = (m - 1.0) / (m + 1.0);
    double z2 = z * z;
    double Term = z;
    double Sum = 0.0;
    for (int n = 1; n <= 41; n += 2) {
        Sum = Sum + Term / n;
        Term = Term * z2;
    }
    return 2.0 * Sum + e * Ln2;
}

double Pow(double x, double y) { return x <= 0.0 ? 0.0 : Exp(y * Log(x)); }

double Clamp(double x, double Low, double High) { return x < Low ? Low : (x > High ? High : x); }
double Mix(double a, double b, double t) { return a + (b - a) * t; }
Vec Mix(Vec a, Vec b, double t) { return a + (b - a) * t; }
double SmoothStep(double Edge0, double Edge1, double x)
{
    double t = Clamp((x - Edge0) / (Edge1 - Edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

uint32_t Hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

uint32_t Hash3(uint32_t a, uint32_t b, uint32_t c) { return Hash(a ^ Hash(b ^ Hash(c + 0x9E3779B9u))); }

// Uniform in [0, 1), from 24 hash bits.
double Unit(uint32_t h) { return (h >> 8) * (1.0 / 16777216.0); }

// Smooth value noise on an integer lattice, quintic fade.
double ValueNoise(double x, double y, uint32_t Seed)
{
    double fx = std::floor(x);
    double fy = std::floor(y);
    int32_t ix = static_cast<int32_t>(fx);
    int32_t iy = static_cast<int32_t>(fy);
    double tx = x - fx;
    double ty = y - fy;
    tx = tx * tx * tx * (tx * (tx * 6.0 - 15.0) + 10.0);
    ty = ty * ty * ty * (ty * (ty * 6.0 - 15.0) + 10.0);
    auto Corner = [&](int32_t dx, int32_t dy) {
        return Unit(Hash3(static_cast<uint32_t>(ix + dx), static_cast<uint32_t>(iy + dy), Seed));
    };
    double a = Mix(Corner(0, 0), Corner(1, 0), tx);
    double b = Mix(Corner(0, 1), Corner(1, 1), tx);
    return Mix(a, b, ty);
}

double Fbm(double x, double y, int Octaves, uint32_t Seed)
{
    double Sum = 0.0;
    double Amplitude = 0.5;
    double Total = 0.0;
    for (int o = 0; o < Octaves; o++) {
        Sum = Sum + ValueNoise(x, y, Seed + static_cast<uint32_t>(o) * 1013u) * Amplitude;
        Total = Total + Amplitude;
        // Rotate a little each octave so the lattices do not line up.
        double nx = x * 1.6 - y * 1.2 + 17.0;
        double ny = x * 1.2 + y * 1.6 + 31.0;
        x = nx;
        y = ny;
        Amplitude = Amplitude * 0.5;
    }
    return Sum / Total;
}

// ---------------------------------------------------------------- pictures

struct Image {
    int Width;
    int Height;
    std::vector<Vec> Linear;  // rows bottom-up, linear light
};

Image MakeImage(int Width, int Height)
{
    Image Picture;
    Picture.Width = Width;
    Picture.Height = Height;
    Picture.Linear.assign(static_cast<size_t>(Width) * Height, Vec{0.0, 0.0, 0.0});
    return Picture;
}

// Linear light to 8-bit display values (gamma 2.2) with triangular dither
// of one step, so slow gradients show no bands.
std::vector<uint8_t> Quantize(const Image& Picture, uint32_t Seed)
{
    std::vector<uint8_t> Rgb(Picture.Linear.size() * 3);
    for (int y = 0; y < Picture.Height; y++) {
        for (int x = 0; x < Picture.Width; x++) {
            size_t Index = static_cast<size_t>(y) * Picture.Width + x;
            Vec c = Picture.Linear[Index];
            double Channels[3] = {c.x, c.y, c.z};
            for (int k = 0; k < 3; k++) {
                uint32_t h = Hash3(static_cast<uint32_t>(x), static_cast<uint32_t>(y), Seed + static_cast<uint32_t>(k));
                double Noise = Unit(h) + Unit(Hash(h)) - 1.0;
                double Display = Pow(Clamp(Channels[k], 0.0, 1.0), 1.0 / 2.2) * 255.0 + Noise;
                Rgb[Index * 3 + k] = static_cast<uint8_t>(Clamp(std::floor(Display + 0.5), 0.0, 255.0));
            }
        }
    }
    return Rgb;
}

double ToLinear(double Display) { return Pow(Display, 2.2); }
Vec Colour(double r, double g, double b) { return {ToLinear(r), ToLinear(g), ToLinear(b)}; }

void PutU16(std::vector<uint8_t>& Out, uint32_t v)
{
    Out.push_back(static_cast<uint8_t>(v));
    Out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& Out, uint32_t v)
{
    PutU16(Out, v & 0xFFFF);
    PutU16(Out, v >> 16);
}

// 24-bit, uncompressed, bottom-up, no colour table; the width is a multiple
// of 4 so the rows need no fill bytes.
bool WriteBmp(const std::string& Path, int Width, int Height, const std::vector<uint8_t>& Rgb)
{
    if (Width % 4 != 0) {
        fprintf(stderr, "texgen: %s: width %d is not a multiple of 4\n", Path.c_str(), Width);
        return false;
    }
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
    Written = fclose(File) == 0 && Written;
    if (!Written) fprintf(stderr, "texgen: error writing %s\n", Path.c_str());
    return Written;
}

// ---------------------------------------------------------------- environment

// A soft-edged rectangular light seen in direction Centre, sized by its
// half-extents along Across and Along (tangent-plane units).
struct SoftBox {
    Vec Centre;
    Vec Across;
    Vec Along;
    double HalfAcross;
    double HalfAlong;
    double Softness;
    Vec Emission;
};

SoftBox MakeSoftBox(Vec Centre, Vec Up, double HalfAcross, double HalfAlong, double Softness, Vec Emission)
{
    SoftBox Box;
    Box.Centre = Normalize(Centre);
    Box.Along = Normalize(Cross(Box.Centre, Up));
    Box.Across = Cross(Box.Along, Box.Centre);
    Box.HalfAcross = HalfAcross;
    Box.HalfAlong = HalfAlong;
    Box.Softness = Softness;
    Box.Emission = Emission;
    return Box;
}

Vec LightOf(const SoftBox& Box, Vec R)
{
    double Facing = Dot(R, Box.Centre);
    if (Facing <= 0.05) return {0.0, 0.0, 0.0};
    double u = Dot(R, Box.Across) / Facing;
    double v = Dot(R, Box.Along) / Facing;
    double Inside = (1.0 - SmoothStep(Box.HalfAcross - Box.Softness, Box.HalfAcross + Box.Softness, std::fabs(u))) *
                    (1.0 - SmoothStep(Box.HalfAlong - Box.Softness, Box.HalfAlong + Box.Softness, std::fabs(v)));
    // Brighter towards the middle, as a diffuser is.
    double Falloff = 1.0 - 0.25 * (u * u / (Box.HalfAcross * Box.HalfAcross + 1e-9));
    return Box.Emission * (Inside * Clamp(Falloff, 0.0, 1.0));
}

struct Environment {
    SoftBox Boxes[8];
    int BoxCount;
    Vec Sun;
    Vec Horizon, Mid, Zenith, SunGlow, SunCore;
    Vec GroundHorizon, GroundFloor;
};

Environment MakeEnvironment()
{
    Environment Env;
    // Eye space: x right, y up, z towards the viewer. The centre of the sphere
    // map shows what is behind the viewer, the rim what is behind the object.
    Env.BoxCount = 0;
    // The key light: a wide softbox high above and behind the viewer.
    Env.Boxes[Env.BoxCount++] = MakeSoftBox({0.15, 0.75, 0.65}, {0.0, 1.0, 0.0}, 0.32, 0.55, 0.05, Colour(0.97, 0.97, 0.96));
    // Two tall strips at the sides, which draw long streaks along the blobs.
    Env.Boxes[Env.BoxCount++] = MakeSoftBox({-0.85, 0.25, 0.45}, {0.0, 1.0, 0.0}, 0.55, 0.07, 0.025, Colour(0.92, 0.93, 0.95));
    Env.Boxes[Env.BoxCount++] = MakeSoftBox({0.9, 0.2, 0.2}, {0.0, 1.0, 0.0}, 0.45, 0.05, 0.02, Colour(0.90, 0.89, 0.86));
    // Small spots high up, for sparks that run over the surface as it turns.
    Env.Boxes[Env.BoxCount++] = MakeSoftBox({-0.45, 0.55, 0.7}, {0.0, 1.0, 0.0}, 0.05, 0.05, 0.02, Colour(0.98, 0.97, 0.95));
    Env.Boxes[Env.BoxCount++] = MakeSoftBox({0.6, 0.45, -0.2}, {0.0, 1.0, 0.0}, 0.06, 0.06, 0.02, Colour(0.98, 0.96, 0.92));
    // A warm bounce card low in front, so the lower half has a light of its own.
    Env.Boxes[Env.BoxCount++] = MakeSoftBox({-0.25, -0.45, 0.85}, {0.0, 1.0, 0.0}, 0.16, 0.42, 0.08, Colour(0.62, 0.56, 0.50));
    Env.Sun = Normalize({0.45, 0.55, -0.7});
    Env.Horizon = Colour(0.90, 0.93, 0.96);
    Env.Mid = Colour(0.50, 0.66, 0.88);
    Env.Zenith = Colour(0.08, 0.18, 0.45);
    Env.SunGlow = Colour(0.55, 0.40, 0.22);
    Env.SunCore = Colour(0.95, 0.90, 0.80);
    Env.GroundHorizon = Colour(0.07, 0.055, 0.05);
    Env.GroundFloor = Colour(0.36, 0.32, 0.29);
    return Env;
}

Vec BackdropOf(const Environment& Env, Vec R)
{
    double h = R.y;
    if (h >= 0.0) {
        double a = 1.0 - Exp(-h * 9.0);
        double b = SmoothStep(0.25, 1.0, h);
        Vec Sky = Mix(Mix(Env.Horizon, Env.Mid, a), Env.Zenith, b);
        // Warm glow around the sun behind the object, and its tight core.
        double s = Clamp(Dot(R, Env.Sun), -1.0, 1.0);
        Sky = Sky + Env.SunGlow * (0.5 * Exp((s - 1.0) * 6.0));
        Sky = Sky + Env.SunCore * Exp((s - 1.0) * 400.0);
        return Sky;
    }
    // Ground: darkest right at the horizon, warming and brightening towards
    // the floor below, the contrast that makes a surface read as chrome.
    // Faint drifts of sand on it, fading out before the horizon.
    double d = -h;
    double Distance = 1.0 / (d > 0.02 ? d : 0.02);
    double Sand = Fbm(R.x * Distance * 1.3 + 5.0, R.z * Distance * 1.3 + 9.0, 4, 0x5A4Du) - 0.5;
    double Rise = SmoothStep(0.03, 0.9, d);
    Vec Ground = Mix(Env.GroundHorizon, Env.GroundFloor, Rise);
    Ground = Ground * (1.0 + 0.6 * Sand * SmoothStep(0.1, 0.6, d));
    return Ground;
}

// Caps each channel softly below 1, so bright lights stay bright without
// flattening into a clipped plateau.
Vec Tonemap(Vec c)
{
    auto Shoulder = [](double x) {
        const double Knee = 0.6;
        if (x <= Knee) return x;
        double Excess = x - Knee;
        return Knee + (0.99 - Knee) * (1.0 - Exp(-Excess / (0.99 - Knee)));
    };
    return {Shoulder(c.x), Shoulder(c.y), Shoulder(c.z)};
}

Vec EnvironmentColour(const Environment& Env, Vec R)
{
    Vec c = BackdropOf(Env, R);
    for (int i = 0; i < Env.BoxCount; i++) c = c + LightOf(Env.Boxes[i], R);
    return Tonemap(c);
}

// The reflected direction a sphere-map texel stands for, with the map's
// centre (0, 0) and rim at radius 1. Outside the disc the rim continues.
Vec ReflectionAt(double x, double y)
{
    double r2 = x * x + y * y;
    const double RimLimit = 0.997;
    if (r2 > RimLimit * RimLimit) {
        double Scale = RimLimit / std::sqrt(r2);
        x = x * Scale;
        y = y * Scale;
        r2 = x * x + y * y;
    }
    double nz = std::sqrt(1.0 - r2);
    return Normalize({2.0 * nz * x, 2.0 * nz * y, 2.0 * nz * nz - 1.0});
}

Image MakeChrome(int Size)
{
    Environment Env = MakeEnvironment();
    Image Picture = MakeImage(Size, Size);
    const int Samples = 6;
    for (int j = 0; j < Size; j++) {
        for (int i = 0; i < Size; i++) {
            Vec Sum = {0.0, 0.0, 0.0};
            for (int b = 0; b < Samples; b++) {
                for (int a = 0; a < Samples; a++) {
                    double x = 2.0 * (i + (a + 0.5) / Samples) / Size - 1.0;
                    double y = 2.0 * (j + (b + 0.5) / Samples) / Size - 1.0;
                    // The surface's normals carry their z component with the
                    // opposite sign (it follows the lattice index, which runs
                    // against z), and a normal's sign does not change a
                    // reflection: on screen the map shows turned half a turn
                    // about its centre. So it is drawn turned half a turn.
                    Sum = Sum + EnvironmentColour(Env, ReflectionAt(-x, -y));
                }
            }
            Picture.Linear[static_cast<size_t>(j) * Size + i] = Sum * (1.0 / (Samples * Samples));
        }
    }
    return Picture;
}

// ---------------------------------------------------------------- backdrop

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

// ---------------------------------------------------------------- preview

struct Texture {
    int Width;
    int Height;
    std::vector<uint8_t> Rgb;
};

// Bilinear, clamped, with texel centres at half-integers, like GL_LINEAR.
Vec Sample(const Texture& Tex, double s, double t)
{
    double x = s * Tex.Width - 0.5;
    double y = t * Tex.Height - 0.5;
    double fx = std::floor(x);
    double fy = std::floor(y);
    double tx = x - fx;
    double ty = y - fy;
    auto Texel = [&](int xi, int yi) {
        xi = xi < 0 ? 0 : (xi >= Tex.Width ? Tex.Width - 1 : xi);
        yi = yi < 0 ? 0 : (yi >= Tex.Height ? Tex.Height - 1 : yi);
        const uint8_t* p = &Tex.Rgb[(static_cast<size_t>(yi) * Tex.Width + xi) * 3];
        return Vec{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
    };
    int x0 = static_cast<int>(fx);
    int y0 = static_cast<int>(fy);
    Vec a = Mix(Texel(x0, y0), Texel(x0 + 1, y0), tx);
    Vec b = Mix(Texel(x0, y0 + 1), Texel(x0 + 1, y0 + 1), tx);
    return Mix(a, b, ty);
}

double BlobField(Vec p, const Vec* Centres, int Count)
{
    double Sum = 0.0;
    for (int i = 0; i < Count; i++) {
        Vec d = p - Centres[i];
        Sum = Sum + 0.09 / (Dot(d, d) + 1e-9);
    }
    return Sum;
}

// Three blobs in chrome over the backdrop, seen through a perspective
// camera, with texture coordinates made the way sphere mapping makes them
// from the normals the program hands to OpenGL.
std::vector<uint8_t> MakePreview(int Width, int Height, const Texture& Chrome, const Texture& Backdrop)
{
    std::vector<uint8_t> Rgb(static_cast<size_t>(Width) * Height * 3);
    const Vec Centres[3] = {{-0.42, 0.12, -2.5}, {0.38, 0.28, -2.5}, {0.05, -0.35, -2.5}};
    const double FocalY = 1.0 / 0.41421356;  // 45 degrees vertical field
    for (int j = 0; j < Height; j++) {
        for (int i = 0; i < Width; i++) {
            double px = ((i + 0.5) / Width * 2.0 - 1.0) * Width / Height;
            double py = (j + 0.5) / Height * 2.0 - 1.0;
            Vec Dir = Normalize({px, py, -FocalY});
            // The backdrop quad: 3.0 x 2.2 in the plane of the blob centres,
            // 2.5 in front of the eye, hiding their far halves.
            double sb = 0.5 + (Dir.x / -Dir.z * 2.5) / 3.0;
            double tb = 0.5 + (Dir.y / -Dir.z * 2.5) / 2.2;
            Vec c = Sample(Backdrop, sb, tb);
            double t = 1.5;
            double Previous = BlobField(Dir * t, Centres, 3) - 1.0;
            for (int Step = 0; Step < 400 && Dir.z * t > -2.5; Step++) {
                double Next = t + 0.006;
                double Value = BlobField(Dir * Next, Centres, 3) - 1.0;
                if (Previous < 0.0 && Value >= 0.0) {
                    double Hit = t + 0.006 * (-Previous / (Value - Previous));
                    Vec p = Dir * Hit;
                    const double e = 1e-4;
                    Vec g = {BlobField(p + Vec{e, 0, 0}, Centres, 3) - BlobField(p - Vec{e, 0, 0}, Centres, 3),
                             BlobField(p + Vec{0, e, 0}, Centres, 3) - BlobField(p - Vec{0, e, 0}, Centres, 3),
                             BlobField(p + Vec{0, 0, e}, Centres, 3) - BlobField(p - Vec{0, 0, e}, Centres, 3)};
                    // The program's normal: outward in x and y, inward in z.
                    Vec n = Normalize(Vec{-g.x, -g.y, g.z});
                    Vec u = Normalize(p);
                    Vec r = u - n * (2.0 * Dot(n, u));
                    double m = 2.0 * std::sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
                    c = Sample(Chrome, r.x / m + 0.5, r.y / m + 0.5);
                    break;
                }
                Previous = Value;
                t = Next;
            }
            size_t Index = (static_cast<size_t>(j) * Width + i) * 3;
            Rgb[Index] = static_cast<uint8_t>(Clamp(std::floor(c.x * 255.0 + 0.5), 0.0, 255.0));
            Rgb[Index + 1] = static_cast<uint8_t>(Clamp(std::floor(c.y * 255.0 + 0.5), 0.0, 255.0));
            Rgb[Index + 2] = static_cast<uint8_t>(Clamp(std::floor(c.z * 255.0 + 0.5), 0.0, 255.0));
        }
    }
    return Rgb;
}

// ---------------------------------------------------------------- icon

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || (strcmp(argv[1], "--icon") == 0 && argc < 3)) {
        fprintf(stderr, "usage: texgen OUTPUT_DIR [--preview] | texgen --icon ICON_DIR\n");
        return 2;
    }
    Texture Chrome = {256, 256, Quantize(MakeChrome(256), 0x5EEDu)};
    if (strcmp(argv[1], "--icon") == 0) return WriteIco(argv[2], Chrome) && WriteHeader(argv[2], Chrome) && WriteWelcome(argv[2], Chrome) ? 0 : 1;

    std::string Directory = argv[1];
    bool Preview = argc > 2 && strcmp(argv[2], "--preview") == 0;
    Texture Backdrop = {512, 384, Quantize(MakeBackground(512, 384), 0xBACCu)};
    if (!WriteBmp(Directory + "/chrome.bmp", Chrome.Width, Chrome.Height, Chrome.Rgb)) return 1;
    if (!WriteBmp(Directory + "/background.bmp", Backdrop.Width, Backdrop.Height, Backdrop.Rgb)) return 1;
    if (Preview) {
        std::vector<uint8_t> Rgb = MakePreview(640, 480, Chrome, Backdrop);
        if (!WriteBmp(Directory + "/preview.bmp", 640, 480, Rgb)) return 1;
    }
    return 0;
}
