#pragma once

#include <cstdint>

// The three blobs and their summed inverse-square field over the lattice.

struct Blob {
    float Radius;
    float X;
    float Y;
    float Z;
};

extern Blob Blobs[3];

// The starting values InitRenderer stores into Blobs.
extern const Blob InitialBlobs[3];

// Moves the blobs for ElapsedTime.
void AnimateBlobs();
// Writes Value of every active lattice point, and BelowMask with it. Needs
// the positions BuildLattice lays out, where x follows i alone, y j alone and
// z k alone: the squared distances are built from per-axis terms.
void EvaluateField();
// The field's rows and the normals' stores run on the kernel set in
// EngineKernels (iso/kernel_set.h), each with the same bits.
// Writes Normal of every interior lattice point from neighbouring values.
void ComputeNormals();

// The plane steps the two above are made of, for a sweep that interleaves
// them with the polygonizer while the planes are in cache. The field of the
// three latest planes is kept in a ring of compact value planes.
// Forms this frame's per-axis terms from Blobs; first in every frame.
void BeginField();
// The field of plane i (Grid[i]) into the ring, and BelowMask[i] with it.
void FieldPlane(int32_t i);
// Writes Value of every active point of plane i from the ring and, when
// Normals is set, Normal of its interior points too, which needs planes
// i - 1 and i + 1 in the ring as well. Value and Normal go in one store
// per point.
void StorePlane(int32_t i, bool Normals);
