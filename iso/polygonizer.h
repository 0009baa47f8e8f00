#pragma once

#include <cstdint>

#include "common/vector3.h"
#include "iso/lattice.h"

// The triangles emitted since it was last set to 0 (PolygonizeCube and
// PolygonizeLayer add theirs): the screensaver's --fps shows a frame's.
extern int32_t TriangleCount;

// Emits the triangles of one cube into the open GL_TRIANGLES batch.
void PolygonizeCube(const GridCube& cube);
// PolygonizeCube for every active cube of Cubes, i outermost and k innermost,
// into the open batch: the same calls, but cubes the surface misses are
// passed over without being touched. Needs the lattice built for GridSize
// and BelowMask up to date with the values.
void PolygonizeLattice();
// The layer step PolygonizeLattice is made of: the same calls for the cubes
// Cubes[i][*][*]. Layers go in order from 0 within a frame, each right after
// the one before (a layer takes over the crossings of the plane it shares
// with the layer before); Grid planes i and i + 1 and their rows of
// BelowMask must hold this frame's field.
void PolygonizeLayer(int32_t i);

// The point and normal where the field crosses IsoLevel between a and b.
void InterpolateEdge(const GridPoint& a, const GridPoint& b, Vector3& position, Vector3& normal);
// One glColor3f from the vertex's distance to the lattice centre.
void ShadeVertex(const Vector3& position);
