#pragma once

// A position or normal in lattice space. Three packed floats, so the address
// of x can be handed to glVertex3fv / glNormal3fv directly.
struct Vector3 {
    float x;
    float y;
    float z;
};
