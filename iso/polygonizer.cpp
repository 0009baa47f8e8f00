#include "iso/polygonizer.h"

#include <cmath>

#include "common/shared_state.h"
#include "iso/tables.h"
#include "platform/gl.h"

// Corner slots at the two ends of each edge, in the order the interpolation
// takes them.
static const int EdgeCorners[12][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0},
    {4, 5}, {5, 6}, {6, 7}, {7, 4},
    {0, 4}, {1, 5}, {2, 6}, {3, 7},
};

void InterpolateEdge(const GridPoint& a, const GridPoint& b, Vector3& position, Vector3& normal)
{
    // Exact comparisons, before the division, so it never divides by zero.
    if (std::fabs(a.Value) == IsoLevel) {
        position = a.Position;
        normal = a.Normal;
        return;
    }
    if (std::fabs(b.Value) == IsoLevel) {
        position = b.Position;
        normal = b.Normal;
        return;
    }
    if (a.Value == b.Value) {
        position = a.Position;
        normal = a.Normal;
        return;
    }
    const float mu = (float)(((double)IsoLevel - (double)a.Value) / ((double)b.Value - (double)a.Value));
    const double m = (double)mu;
    position.x = (float)((double)a.Position.x + m * ((double)b.Position.x - (double)a.Position.x));
    position.y = (float)((double)a.Position.y + m * ((double)b.Position.y - (double)a.Position.y));
    position.z = (float)((double)a.Position.z + m * ((double)b.Position.z - (double)a.Position.z));
    normal.x = (float)((double)a.Normal.x + ((double)b.Normal.x - (double)a.Normal.x) * m);
    normal.y = (float)((double)a.Normal.y + ((double)b.Normal.y - (double)a.Normal.y) * m);
    normal.z = (float)((double)a.Normal.z + ((double)b.Normal.z - (double)a.Normal.z) * m);
}

void ShadeVertex(const Vector3& position)
{
    const double x = (double)position.x;
    const double y = (double)position.y;
    const double z = (double)position.z;
    const float d = (float)std::sqrt((x * x + y * y) + z * z);
    glColor3f(d, d, (float)((double)d + 0.1));
}

void PolygonizeCube(const GridCube& cube)
{
    int c = 0;
    for (int s = 0; s < 8; s++) {
        c |= (cube.Corners[s]->Value < IsoLevel) << s;
    }
    const int32_t Edges = EdgeTable[c];
    if (Edges == 0) {
        return;
    }

    // Only the cut edges are filled; the triangle row names no other.
    Vector3 Positions[12];
    Vector3 Normals[12];
    for (int e = 0; e < 12; e++) {
        if (Edges & (1 << e)) {
            InterpolateEdge(*cube.Corners[EdgeCorners[e][0]], *cube.Corners[EdgeCorners[e][1]],
                            Positions[e], Normals[e]);
        }
    }

    glColor3f(1.0f, 1.0f, 1.0f);
    const int32_t* Row = TriTable[c];
    for (int t = 0; Row[t] != -1; t += 3) {
        for (int v = 0; v < 3; v++) {
            const int e = Row[t + v];
            if (EnvironmentMapping) {
                glNormal3fv(&Normals[e].x);
            } else if (v < 2 || SmoothShading) {
                // Flat: the third vertex keeps the second's colour.
                ShadeVertex(Positions[e]);
            }
            glVertex3fv(&Positions[e].x);
        }
    }
}
