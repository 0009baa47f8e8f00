// The sphere-mapped environment of the chrome look (chrome.bmp).

#include "tools/chrome_map.h"

#include "tools/texgen_noise.h"

namespace {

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

}  // namespace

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
