#pragma once

#include <cstdint>

// A deliberately plain model of one frame of the isosurface engine: it lays
// out its own lattice, moves its own blobs, samples the field, forms the
// normals and polygonizes every active cube in i, j, k order, all written for
// clarity rather than speed. The program's engine must emit the same GL call
// stream, bit for bit.

struct ReferenceSettings {
    int32_t GridSize;
    int32_t ElapsedTime;
    bool EnvironmentMapping;
    bool SmoothShading;
};

// Clears the reference lattice, as the process starts with a zeroed one.
// Boundary normals carry over between frames, so two engines agree only when
// both start clean and see the same sequence of frames.
void ResetReferenceEngine();

// One frame: glBegin(GL_TRIANGLES), every triangle of the surface, glEnd().
void RunReferenceFrame(const ReferenceSettings& Settings);

// The same frame through the program's own routines, with the globals they
// read set from Settings: AnimateBlobs, EvaluateField, ComputeNormals, then
// PolygonizeLattice inside one triangle batch. Runs BuildLattice first when
// Settings.GridSize differs from GridSize.
void RunProgramFrame(const ReferenceSettings& Settings);
// As RunProgramFrame, but with PolygonizeCube called for every active cube.
void RunProgramFrameEveryCube(const ReferenceSettings& Settings);
// As RunProgramFrame, but the way DrawFrame runs the engine: AnimateBlobs,
// then SweepLattice inside the batch.
void RunProgramSweepFrame(const ReferenceSettings& Settings);

// Zeroes the program's lattice, blobs and GridSize.
void ResetProgramEngine();
