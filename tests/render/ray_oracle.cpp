#include "tests/render/ray_oracle.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double EyeDistance = 2.5;
constexpr double MarchStep = 0.002;

double Dot(const double A[3], const double B[3]) { return A[0] * B[0] + A[1] * B[1] + A[2] * B[2]; }

}  // namespace

OracleBlobs OracleBlobsAt(int32_t Time)
{
    const double T = Time;
    const double C = 0.15 * std::cos(T / 600.0);
    OracleBlobs Blobs;
    Blobs.B[0] = {0.3, -0.3 * std::cos(T / 700.0) - C, 0.3 * std::sin(T / 600.0) - C};
    Blobs.B[1] = {0.22, 0.4 * std::sin(T / 400.0) + C, 0.4 * std::cos(T / 400.0) - C};
    Blobs.B[2] = {0.25, -0.4 * std::cos(T / 400.0) - 0.2 * std::sin(T / 600.0),
                  0.4 * std::sin(T / 500.0) - 0.2 * std::sin(T / 400.0)};
    return Blobs;
}

double OracleField(const OracleBlobs& Blobs, const double P[3])
{
    double Sum = 0.0;
    for (const OracleBlob& B : Blobs.B) {
        const double Dx = P[0] - B.X, Dy = P[1] - B.Y, Dz = P[2];
        Sum += B.Radius * B.Radius / (Dx * Dx + Dy * Dy + Dz * Dz);
    }
    return Sum;
}

OracleHit OracleCast(const OracleView& View, const OracleBlobs& Blobs, int X, int Y)
{
    OracleHit Result = {};
    // The ray through the pixel's centre, in eye space, with z = -1.
    const double TanHalf = std::tan(22.5 * Pi / 180.0);
    const double Aspect = static_cast<double>(View.Width) / View.Height;
    const double Ex = ((X + 0.5) / View.Width * 2.0 - 1.0) * TanHalf * Aspect;
    const double Ey = ((Y + 0.5) / View.Height * 2.0 - 1.0) * TanHalf;
    const double Length = std::sqrt(Ex * Ex + Ey * Ey + 1.0);
    Result.Ray[0] = Ex / Length;
    Result.Ray[1] = Ey / Length;
    Result.Ray[2] = -1.0 / Length;

    // Into model space: undo the move away from the eye, then the turn.
    const double A = View.AngleDegrees * Pi / 180.0;
    const double Ca = std::cos(A), Sa = std::sin(A);
    double Origin[3] = {0.0, 0.0, EyeDistance};
    double Dir[3] = {Ca * Ex + Sa * Ey, -Sa * Ex + Ca * Ey, -1.0};
    if (View.MirrorX) Dir[0] = -Dir[0];

    // Along the ray, model z = 2.5 - s: the lattice's front face z = 1 is at
    // s = 1.5, the backdrop plane z = 0 at s = 2.5. A blob's term reaches 1/3
    // only within sqrt(3) radii of its centre, and field >= 1 needs one term
    // that large, so only those stretches of the ray are marched.
    double Begin = 2.5, End = 1.5;
    for (const OracleBlob& B : Blobs.B) {
        const double Oc[3] = {Origin[0] - B.X, Origin[1] - B.Y, Origin[2]};
        const double Qa = Dot(Dir, Dir), Qb = 2.0 * Dot(Oc, Dir), Qc = Dot(Oc, Oc) - 3.0 * B.Radius * B.Radius;
        const double Disc = Qb * Qb - 4.0 * Qa * Qc;
        if (Disc < 0.0) continue;
        const double Root = std::sqrt(Disc);
        Begin = std::min(Begin, (-Qb - Root) / (2.0 * Qa));
        End = std::max(End, (-Qb + Root) / (2.0 * Qa));
    }
    Begin = std::max(Begin, 1.5);
    End = std::min(End, 2.5);
    if (Begin >= End) return Result;

    auto Inside = [&](double S, double P[3]) {
        for (int C = 0; C < 3; C++) P[C] = Origin[C] + S * Dir[C];
        return P[0] >= -1.0 && P[0] <= 1.0 && P[1] >= -1.0 && P[1] <= 1.0 && P[2] > 0.0 && P[2] <= 1.0;
    };
    double Previous = Begin;
    for (double S = Begin; S < End; S += MarchStep) {
        double P[3];
        if (Inside(S, P) && OracleField(Blobs, P) >= 1.0) {
            // Refine the crossing between the last sample below and this one.
            double Lo = Previous, Hi = S;
            for (int I = 0; I < 30 && S > Begin; I++) {
                const double Mid = 0.5 * (Lo + Hi);
                double Q[3];
                if (Inside(Mid, Q) && OracleField(Blobs, Q) >= 1.0) {
                    Hi = Mid;
                } else {
                    Lo = Mid;
                }
            }
            Inside(Hi, P);
            Result.Hit = true;
            for (int C = 0; C < 3; C++) Result.Position[C] = P[C];
            for (const OracleBlob& B : Blobs.B) {
                const double D[3] = {P[0] - B.X, P[1] - B.Y, P[2]};
                const double D2 = Dot(D, D);
                for (int C = 0; C < 3; C++) Result.Gradient[C] += -2.0 * B.Radius * B.Radius * D[C] / (D2 * D2);
            }
            return Result;
        }
        Previous = S;
    }
    return Result;
}

std::vector<uint8_t> OracleMask(const OracleView& View, const OracleBlobs& Blobs)
{
    std::vector<uint8_t> Mask(static_cast<size_t>(View.Width) * View.Height, 0);
    // Rows in a few threads: the result does not depend on how they are split.
    const int Threads = 4;
    std::vector<std::thread> Workers;
    for (int W = 0; W < Threads; W++) {
        Workers.emplace_back([&, W] {
            for (int Y = W; Y < View.Height; Y += Threads) {
                for (int X = 0; X < View.Width; X++) {
                    Mask[static_cast<size_t>(Y) * View.Width + X] = OracleCast(View, Blobs, X, Y).Hit ? 1 : 0;
                }
            }
        });
    }
    for (std::thread& T : Workers) T.join();
    return Mask;
}

double MaskIou(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B)
{
    size_t Both = 0, Either = 0;
    for (size_t I = 0; I < A.size() && I < B.size(); I++) {
        Both += (A[I] && B[I]) ? 1 : 0;
        Either += (A[I] || B[I]) ? 1 : 0;
    }
    return Either == 0 ? 1.0 : static_cast<double>(Both) / static_cast<double>(Either);
}
