#pragma once

#include <cstdint>

// The peer the engine is held against: VTK's vtkFlyingEdges3D contouring
// the program's own field at IsoLevel, normals on, on one thread. The field
// is computed beforehand, so the peer's time is contouring alone.

// Computes the field of one frame per clock value TimeOf(0..Frames-1) at
// GridSize Size, through the program's engine, into images for the peer.
void VtkPeerPrepare(int32_t Size, int Frames, int32_t (*TimeOf)(int64_t));
// Contours prepared frame f; returns the number of points made.
int64_t VtkPeerContour(int f);
// Triangles of the last contour.
double VtkPeerTriangles();
