// The frame's engine in one pass: field, Grid and surface plane by plane.

#include "iso/sweep.h"

#include "iso/blob_field.h"
#include "iso/lattice.h"
#include "iso/polygonizer.h"

void SweepLattice()
{
    // Plane i's field is what plane i - 1's normals lack, and planes i - 2
    // and i - 1 are what cube layer i - 2 reads: each step runs as soon as
    // what it reads is complete, in the order of the steps it stands for.
    const int32_t N = GridSize;
    BeginField();
    for (int32_t i = 0; i <= N; i++) {
        FieldPlane(i);
        if (i >= 1) {
            StorePlane(i - 1, i - 1 >= 1);
        }
        if (i >= 2) {
            PolygonizeLayer(i - 2);
        }
    }
    StorePlane(N, false);
    PolygonizeLayer(N - 1);
}
