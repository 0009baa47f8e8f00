#pragma once

// The frame's engine in one pass over the lattice.

// What EvaluateField, ComputeNormals and PolygonizeLattice do one after the
// other, interleaved plane by plane, so that each plane is used while it is
// in cache: the same Grid and BelowMask contents and the same GL calls.
// Needs AnimateBlobs to have run for this frame, the lattice built for
// GridSize and a GL_TRIANGLES batch open.
void SweepLattice();
