#pragma once

// Test stand-in for OpenGL 1.1 and GLU: defines every GL/GLU function the
// program calls and records each call with its arguments, bit for bit.
//
// Modes:
//   Log  - every call is kept as a GlCall (see Calls()), the default
//   Hash - only a running 64-bit hash and a call count are kept: a cheap sink
//          for long streams and benchmarks, still bit-exact
//   Off  - calls are counted and otherwise dropped
//
// Vector arguments (glVertex3fv, glNormal3fv) are recorded by value, not by
// address. gluBuild2DMipmaps records its pixel data as a hash of the bytes
// the call would read (rows padded to 4 bytes, as GL's default unpack
// alignment takes them) plus the data pointer's nullness.

#include <cstdint>
#include <string>
#include <vector>

enum class GlOp : uint8_t {
    glBegin, glEnd, glVertex3fv, glNormal3fv, glColor3f, glTexCoord2d, glVertex3d,
    glClear, glClearColor, glShadeModel, glEnable, glDisable, glDepthFunc, glHint,
    glTexGeni, glGenTextures, glBindTexture, glTexEnvi, glTexParameteri,
    glViewport, glMatrixMode, glLoadIdentity, glPolygonMode, glTranslatef, glRotatef,
    glFinish, glFlush, gluPerspective, gluBuild2DMipmaps,
};

// Argument kinds, used for printing; the raw bits are what compare.
enum class GlArg : uint8_t { Enum, Int, Uint, Bits, Float, Double, Hash };

struct GlCall {
    GlOp Op;
    uint8_t Count;
    GlArg Kinds[7];
    uint64_t Args[7];  // floats and doubles as their IEEE bit patterns
};

bool operator==(const GlCall& a, const GlCall& b);
inline bool operator!=(const GlCall& a, const GlCall& b) { return !(a == b); }

enum class GlRecorderMode { Log, Hash, Off };

namespace GlRecorder {
// Clears the log, the hash and the counters, resets texture names to 1 and
// sets the mode.
void Reset(GlRecorderMode Mode = GlRecorderMode::Log);
const std::vector<GlCall>& Calls();
uint64_t Hash();
uint64_t CallCount();

// "glColor3f(1, 1, 1)", "glEnable(GL_DEPTH_TEST)", "glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)".
// Floats print with 9 significant digits and doubles with 17, which is exact.
std::string ToText(const GlCall& Call);
std::vector<std::string> CallsAsText();

// The value gluBuild2DMipmaps returns (0 by default).
void SetBuild2DMipmapsResult(int Result);
}  // namespace GlRecorder
