#pragma once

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
// EvaluateField runs its rows on AVX where the processor has it and on SSE2
// otherwise, with the same bits; set this to keep it on SSE2 (the tests hold
// the two paths against each other).
extern bool FieldOnSse2Only;
// Writes Normal of every interior lattice point from neighbouring values.
void ComputeNormals();
