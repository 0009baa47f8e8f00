#pragma once

// The GL 1.1 + GLU layer of the browser build, behind platform/gl.h: the
// calls the program makes, on WebGL 1. The fixed-function work (matrices,
// GL_NORMALIZE, sphere-map texture coordinates, current colour, quads,
// flat shading, polygon modes) runs here on the CPU, vertex by vertex as
// GL 1.1 defines it; each glEnd hands the batch, in clip coordinates, to a
// backend that draws it with one shader. gl_webgl.cpp is the backend on
// the page; the layer's tests put a recorder in its place.

#include <cstdint>

#include "platform/gl.h"

// The window side calls these as the WebGL context becomes current and
// goes. The layer's calls do nothing while no context is attached.
bool GlLayerAttach();
void GlLayerDetach();

struct GlLayerVertex {
    float Clip[4];
    float Color[4];
    float TexCoord[2];
};

enum class GlLayerTexturing : uint8_t { Off, Modulate, Replace, Decal };

// One draw call's worth: triangles or lines (polygons in GL_LINE mode).
struct GlLayerBatch {
    bool Lines;
    const GlLayerVertex* Vertices;
    int32_t Count;
    GlLayerTexturing Texturing;
};

// What a backend provides.
bool GlBackendAttach();
void GlBackendDetach();
void GlBackendDraw(const GlLayerBatch& Batch);
// Straight to the rasterizer: the depth test's switch.
void GlBackendSetCapability(GLenum Cap, bool On);
// One level of the bound texture, RGB bytes with rows packed tight.
void GlBackendTexImage(int32_t Level, int32_t Width, int32_t Height, const uint8_t* Rgb);

// GLU's size rule for a mipmapped texture: each side to the nearest power
// of two (ties upward), then halved while larger than MaxSize.
int32_t GlLayerMipmapSide(int32_t Side, int32_t MaxSize);
// Resamples an RGB picture whose rows are padded to Alignment bytes into a
// tight one of another size, each target pixel the area-weighted mean of
// the source pixels it covers.
void GlLayerScaleImage(const uint8_t* Source, int32_t SourceWidth, int32_t SourceHeight, int32_t Alignment,
                       uint8_t* Target, int32_t TargetWidth, int32_t TargetHeight);
