#pragma once

#include <cstdint>
#include <vector>

// An independent picture of where the surface should be: a ray-caster over
// the blob field written from the field's definition and the camera alone.
//
// Camera: eye at the origin looking down -z, 45 degree vertical field of
// view, the model moved 2.5 away and turned about the line of sight. A pixel
// shows the surface when its ray meets field >= 1 in front of the backdrop
// plane (model z > 0) inside the lattice cube [-1, 1]^3.

struct OracleBlob {
    double Radius, X, Y;  // every centre lies in the plane z = 0
};

struct OracleBlobs {
    OracleBlob B[3];
};

// The three blobs' paths at a clock reading in milliseconds.
OracleBlobs OracleBlobsAt(int32_t Time);

struct OracleView {
    int Width, Height;
    double AngleDegrees;   // turn of the model about z, counter-clockwise
    bool MirrorX = false;  // a deliberately wrong oracle, to show the test's power
};

struct OracleHit {
    bool Hit;
    double Position[3];  // first crossing along the ray, model space
    double Gradient[3];  // of the field there, model space
    double Ray[3];       // the ray's direction in eye space, unit length
};

double OracleField(const OracleBlobs& Blobs, const double P[3]);
// Pixel (X, Y) counts from the bottom-left, as GL's window coordinates.
OracleHit OracleCast(const OracleView& View, const OracleBlobs& Blobs, int X, int Y);
// One byte per pixel, bottom row first: 1 where the surface is seen.
std::vector<uint8_t> OracleMask(const OracleView& View, const OracleBlobs& Blobs);

// Intersection over union of two masks of the same size.
double MaskIou(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B);
