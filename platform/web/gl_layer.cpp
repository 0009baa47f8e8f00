// The GL 1.1 + GLU layer's fixed-function half: matrices, the current
// vertex state, texture coordinate generation, primitive assembly and the
// GLU calls, in plain C++ so that its tests run it natively.

#include "platform/web/gl_layer.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Column-major, as GL keeps matrices.
struct Matrix {
    // The element at column c, row r is M[c * 4 + r], so M[12], M[13] and M[14] hold a
    // translation. The index arithmetic below depends on this order.
    float M[16];
};

constexpr Matrix Identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// The GL state that the calls at the end of the file write and that MakeVertex, EmitPolygon and
// Flush read. It is all zero until GlLayerAttach resets it, and that reset also discards whatever
// was set before the attach.
struct LayerState {
    bool Attached;
    Matrix ModelView;
    Matrix Projection;
    GLenum MatrixMode;
    float Color[4];
    float Normal[3];
    float TexCoord[2];
    bool Texture2D;
    bool Normalize;
    bool GenS, GenT;
    GLint GenModeS, GenModeT;
    GLint EnvMode;
    GLenum ShadeModel;
    GLenum FrontMode, BackMode;
    // The open batch: its primitive, the vertices of the polygon being
    // assembled, and what has been assembled so far.
    bool InBatch;
    GLenum Primitive;
    // Four slots hold the largest polygon, a quad. The vertices are stored already transformed and
    // coloured, so a later change of matrix or colour does not touch them.
    GlLayerVertex Pending[4];
    int32_t PendingCount;
};

LayerState State;
// Both lists fill between glBegin and glEnd and are emptied by Flush. Clearing a vector keeps its
// capacity, so later batches reuse the storage.
std::vector<GlLayerVertex> Triangles;
std::vector<GlLayerVertex> Lines;

void ResetState()
{
    // Zeroes what the lines below don't set, Attached and InBatch among them, so GlLayerAttach can
    // set Attached only after this call.
    State = LayerState{};
    State.ModelView = Identity;
    State.Projection = Identity;
    State.MatrixMode = GL_MODELVIEW;
    State.Color[0] = State.Color[1] = State.Color[2] = State.Color[3] = 1.0f;
    State.Normal[2] = 1.0f;
    State.GenModeS = State.GenModeT = GL_EYE_LINEAR;
    State.EnvMode = GL_MODULATE;
    State.ShadeModel = GL_SMOOTH;
    State.FrontMode = State.BackMode = GL_FILL;
    Triangles.clear();
    Lines.clear();
}

// A reference, so callers change the matrix in place. glMatrixMode lets no third mode in, which
// makes the two-way choice enough.
Matrix& Current() { return State.MatrixMode == GL_PROJECTION ? State.Projection : State.ModelView; }

// Current := Current * By, as glMultMatrix does, in float as GL does.
void MultiplyCurrent(const Matrix& By)
{
    Matrix& A = Current();
    // The product is built apart because every column of it still reads the old A. By goes on the
    // right, so the matrix multiplied in last acts on a vertex first: after a translate and then a
    // rotate, the vertex is rotated and then moved.
    Matrix Product;
    for (int Column = 0; Column < 4; Column++) {
        for (int Row = 0; Row < 4; Row++) {
            float Sum = 0.0f;
            for (int k = 0; k < 4; k++) Sum += A.M[k * 4 + Row] * By.M[Column * 4 + k];
            Product.M[Column * 4 + Row] = Sum;
        }
    }
    A = Product;
}

// In and Out must be different arrays, since Out[0] is written before In[0] is read again for the
// next row.
void Transform(const Matrix& A, const float In[4], float Out[4])
{
    for (int Row = 0; Row < 4; Row++) {
        Out[Row] = A.M[Row] * In[0] + A.M[4 + Row] * In[1] + A.M[8 + Row] * In[2] + A.M[12 + Row] * In[3];
    }
}

// The eye-space normal: the normal times the inverse of the modelview's
// upper 3 x 3 (as a row vector), then to unit length under GL_NORMALIZE.
void EyeNormal(float Out[3])
{
    const float* M = State.ModelView.M;
    // Inverse of the upper 3 x 3 by cofactors, in double.
    const double a = M[0], b = M[4], c = M[8];
    const double d = M[1], e = M[5], f = M[9];
    const double g = M[2], h = M[6], i = M[10];
    const double Det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A singular matrix has no inverse. Zero here makes the normal zero instead of infinite, and
    // the length test below then leaves it zero.
    const double Inv = Det != 0.0 ? 1.0 / Det : 0.0;
    const double R[3][3] = {
        {(e * i - f * h) * Inv, (c * h - b * i) * Inv, (b * f - c * e) * Inv},
        {(f * g - d * i) * Inv, (a * i - c * g) * Inv, (c * d - a * f) * Inv},
        {(d * h - e * g) * Inv, (b * g - a * h) * Inv, (a * e - b * d) * Inv},
    };
    const double n[3] = {State.Normal[0], State.Normal[1], State.Normal[2]};
    double Eye[3];
    for (int Column = 0; Column < 3; Column++) {
        // The row vector times the inverse keeps normals perpendicular to the surface under uneven
        // scaling. With x scaled by 2, the normal (1, 1, 0) becomes (0.5, 1, 0), leaning away from
        // the stretched axis.
        Eye[Column] = n[0] * R[0][Column] + n[1] * R[1][Column] + n[2] * R[2][Column];
    }
    if (State.Normalize) {
        const double Length = std::sqrt(Eye[0] * Eye[0] + Eye[1] * Eye[1] + Eye[2] * Eye[2]);
        if (Length > 0.0) {
            for (double& Component : Eye) Component /= Length;
        }
    }
    for (int k = 0; k < 3; k++) Out[k] = static_cast<float>(Eye[k]);
}

// Sphere-map coordinates from the eye-space position and normal.
void SphereMap(const float EyePosition[4], float& S, float& T)
{
    float n[3];
    EyeNormal(n);
    // u becomes the unit direction from the eye to the vertex; a vertex exactly at the eye leaves
    // it zero.
    double u[3] = {EyePosition[0], EyePosition[1], EyePosition[2]};
    const double Length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    if (Length > 0.0) {
        for (double& Component : u) Component /= Length;
    }
    const double Dot = n[0] * u[0] + n[1] * u[1] + n[2] * u[2];
    // u mirrored about the normal. Looking straight at a facing surface, u = (0, 0, -1) and n =
    // (0, 0, 1) give Dot = -1 and r = (0, 0, 1); then m = 4, and S and T are both 0.5, the middle
    // of the map.
    const double r[3] = {u[0] - 2.0 * n[0] * Dot, u[1] - 2.0 * n[1] * Dot, u[2] - 2.0 * n[2] * Dot};
    const double m = 2.0 * std::sqrt(r[0] * r[0] + r[1] * r[1] + (r[2] + 1.0) * (r[2] + 1.0));
    // m is zero when r is (0, 0, -1), where the map has no single point. S and T then keep the
    // values the caller passed in, the current texture coordinates.
    if (m == 0.0) return;
    // Each coordinate is replaced only if its own generator is on and in sphere-map mode, so one
    // can be generated while the other stays as glTexCoord2d set it.
    if (State.GenS && State.GenModeS == GL_SPHERE_MAP) S = static_cast<float>(r[0] / m + 0.5);
    if (State.GenT && State.GenModeT == GL_SPHERE_MAP) T = static_cast<float>(r[1] / m + 0.5);
}

float Clamped(float Value) { return Value < 0.0f ? 0.0f : (Value > 1.0f ? 1.0f : Value); }

GlLayerVertex MakeVertex(float x, float y, float z)
{
    GlLayerVertex V;
    const float Object[4] = {x, y, z, 1.0f};
    float Eye[4];
    // The eye-space position is kept apart from the clip position because SphereMap needs it
    // before projection. V.Clip is left undivided, as clipping and the divide by w belong to the
    // rasterizer.
    Transform(State.ModelView, Object, Eye);
    Transform(State.Projection, Eye, V.Clip);
    for (int k = 0; k < 4; k++) V.Color[k] = Clamped(State.Color[k]);
    V.TexCoord[0] = State.TexCoord[0];
    V.TexCoord[1] = State.TexCoord[1];
    if ((State.GenS && State.GenModeS == GL_SPHERE_MAP) || (State.GenT && State.GenModeT == GL_SPHERE_MAP)) {
        SphereMap(Eye, V.TexCoord[0], V.TexCoord[1]);
    }
    return V;
}

// Counter-clockwise in window coordinates is the front.
bool FrontFacing(const GlLayerVertex* P, int32_t Count)
{
    // Sums the cross products of successive corners, twice the signed area. With w = 1, the
    // corners (0, 0), (1, 0), (0, 1) give 0 + 1 + 0 = 1, which is positive and so the front.
    double Area = 0.0;
    for (int32_t k = 0; k < Count; k++) {
        const GlLayerVertex& A = P[k];
        const GlLayerVertex& B = P[(k + 1) % Count];
        // A w of zero can't be divided by; such a polygon counts as front.
        if (A.Clip[3] == 0.0f || B.Clip[3] == 0.0f) return true;
        const double ax = A.Clip[0] / A.Clip[3], ay = A.Clip[1] / A.Clip[3];
        const double bx = B.Clip[0] / B.Clip[3], by = B.Clip[1] / B.Clip[3];
        Area += ax * by - bx * ay;
    }
    // Behind the eye the projected winding flips.
    const bool Behind = P[0].Clip[3] < 0.0f;
    return (Area >= 0.0) != Behind;
}

// A whole polygon (triangle or quad) in the face's polygon mode; with flat
// shading it takes the colour of its last vertex, as GL's provoking vertex.
void EmitPolygon(GlLayerVertex* P, int32_t Count)
{
    // This must come before the pushes below, which copy the vertices. The colours are overwritten
    // in the caller's array, and once all corners agree, the interpolation across the polygon
    // yields one flat colour.
    if (State.ShadeModel == GL_FLAT) {
        for (int32_t k = 0; k < Count - 1; k++) std::memcpy(P[k].Color, P[Count - 1].Color, sizeof P[k].Color);
    }
    // The face is decided once for the whole polygon, so the two triangles of a quad can't end up
    // in different modes.
    const GLenum Mode = FrontFacing(P, Count) ? State.FrontMode : State.BackMode;
    if (Mode == GL_FILL) {
        // A fan around the first corner: a quad 0, 1, 2, 3 becomes the triangles 0, 1, 2 and 0, 2,
        // 3, and a triangle passes through once.
        for (int32_t k = 1; k + 1 < Count; k++) {
            Triangles.push_back(P[0]);
            Triangles.push_back(P[k]);
            Triangles.push_back(P[k + 1]);
        }
    } else {
        // GL_LINE (and GL_POINT, which the program never asks for): the
        // polygon's own edges, not the diagonal of a quad.
        for (int32_t k = 0; k < Count; k++) {
            // Each edge is a separate pair of vertices, and the modulo closes the outline from the
            // last corner to the first. A quad adds 8 vertices, a triangle 6.
            Lines.push_back(P[k]);
            Lines.push_back(P[(k + 1) % Count]);
        }
    }
}

void AddVertex(float x, float y, float z)
{
    if (!State.InBatch) return;
    // InBatch is true only for GL_TRIANGLES and GL_QUADS, so whatever isn't a quad here is a
    // triangle. The count returns to zero at Size, which keeps the write into Pending within its
    // four slots.
    const int32_t Size = State.Primitive == GL_QUADS ? 4 : 3;
    State.Pending[State.PendingCount++] = MakeVertex(x, y, z);
    if (State.PendingCount == Size) {
        EmitPolygon(State.Pending, Size);
        State.PendingCount = 0;
    }
}

// The backend passes the enumerator's number to its shader as is, so the order of GlLayerTexturing
// and the shader's cases 0 to 3 must change together.
GlLayerTexturing Texturing()
{
    if (!State.Texture2D) return GlLayerTexturing::Off;
    switch (State.EnvMode) {
    case GL_REPLACE: return GlLayerTexturing::Replace;
    case GL_DECAL: return GlLayerTexturing::Decal;
    // Covers GL_MODULATE, the initial mode, and any other value, since glTexEnvi stores its
    // parameter unchecked.
    default: return GlLayerTexturing::Modulate;
    }
}

void Flush()
{
    // Read once at glEnd, so one texturing mode holds for the whole batch, unlike colour and
    // normal, which are taken at each vertex.
    const GlLayerTexturing Mode = Texturing();
    if (!Triangles.empty()) {
        // The batch only lends the vector's storage: the pointer is good for the duration of the
        // call, as the lists are cleared below. When a batch mixes filled and outlined polygons,
        // all the triangles go before all the lines.
        GlBackendDraw(GlLayerBatch{false, Triangles.data(), static_cast<int32_t>(Triangles.size()), Mode});
    }
    if (!Lines.empty()) {
        GlBackendDraw(GlLayerBatch{true, Lines.data(), static_cast<int32_t>(Lines.size()), Mode});
    }
    Triangles.clear();
    Lines.clear();
}

// Null means that the layer keeps no flag for this capability, and SetCapability then passes it on
// to the backend.
bool* LayerCapability(GLenum Cap)
{
    switch (Cap) {
    case GL_TEXTURE_2D: return &State.Texture2D;
    case GL_NORMALIZE: return &State.Normalize;
    case GL_TEXTURE_GEN_S: return &State.GenS;
    case GL_TEXTURE_GEN_T: return &State.GenT;
    default: return nullptr;
    }
}

void SetCapability(GLenum Cap, bool On)
{
    if (bool* Flag = LayerCapability(Cap)) {
        *Flag = On;
    } else if (State.Attached) {
        GlBackendSetCapability(Cap, On);
    }
}

}  // namespace

bool GlLayerAttach()
{
    // A repeated attach keeps the current matrices and state instead of resetting them.
    if (State.Attached) return true;
    ResetState();
    // On failure Attached stays false, so glBegin opens no batch and nothing is drawn.
    if (!GlBackendAttach()) return false;
    State.Attached = true;
    return true;
}

void GlLayerDetach()
{
    if (!State.Attached) return;
    GlBackendDetach();
    // Clears Attached too, and drops any open batch with the rest of the state.
    ResetState();
}

// For a side of 90 the doubling stops at 128; 90 - 64 = 26 is less than 128 - 90 = 38, so the
// result is 64. A side of 96 is 32 away from both and stays at 128. A positive side never gives
// less than 1.
int32_t GlLayerMipmapSide(int32_t Side, int32_t MaxSize)
{
    if (Side <= 0) return 0;
    int32_t Power = 1;
    while (Power < Side) Power *= 2;
    // The nearest of the two powers around Side; halfway goes up.
    if (Power > Side && Side - Power / 2 < Power - Side) Power /= 2;
    while (Power > MaxSize && Power > 1) Power /= 2;
    return Power;
}

void GlLayerScaleImage(const uint8_t* Source, int32_t SourceWidth, int32_t SourceHeight, int32_t Alignment,
                       uint8_t* Target, int32_t TargetWidth, int32_t TargetHeight)
{
    // Bytes per source row, rounded up to the alignment: 5 pixels are 15 bytes and take 16 at
    // alignment 4. Alignment 1 means tight rows.
    const int32_t Row = (SourceWidth * 3 + Alignment - 1) / Alignment * Alignment;
    const double StepX = static_cast<double>(SourceWidth) / TargetWidth;
    const double StepY = static_cast<double>(SourceHeight) / TargetHeight;
    for (int32_t ty = 0; ty < TargetHeight; ty++) {
        // The span of source rows under this target row. Going from 3 rows to 2, the step is 1.5:
        // row 0 covers 0 to 1.5, weighting source rows 0 and 1 by 1 and 0.5, and row 1 covers 1.5
        // to 3.
        const double Low = ty * StepY, High = (ty + 1) * StepY;
        for (int32_t tx = 0; tx < TargetWidth; tx++) {
            const double Left = tx * StepX, Right = (tx + 1) * StepX;
            double Sum[3] = {0.0, 0.0, 0.0};
            double Area = 0.0;
            // Starts at the source row that contains Low. The test against SourceHeight is needed
            // besides the one against High, because rounding may put High just past the last row.
            for (int32_t sy = static_cast<int32_t>(Low); sy < SourceHeight && sy < High; sy++) {
                const double Wy = std::fmin(High, sy + 1.0) - std::fmax(Low, static_cast<double>(sy));
                if (Wy <= 0.0) continue;
                for (int32_t sx = static_cast<int32_t>(Left); sx < SourceWidth && sx < Right; sx++) {
                    const double Wx = std::fmin(Right, sx + 1.0) - std::fmax(Left, static_cast<double>(sx));
                    if (Wx <= 0.0) continue;
                    const uint8_t* Pixel = Source + static_cast<size_t>(sy) * Row + static_cast<size_t>(sx) * 3;
                    for (int k = 0; k < 3; k++) Sum[k] += Wx * Wy * Pixel[k];
                    Area += Wx * Wy;
                }
            }
            uint8_t* Out = Target + (static_cast<size_t>(ty) * TargetWidth + tx) * 3;
            for (int k = 0; k < 3; k++) {
                // Dividing by the area actually gathered keeps the weights summing to one even
                // where a span was cut at the edge.
                const double Mean = Area > 0.0 ? Sum[k] / Area : 0.0;
                Out[k] = static_cast<uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, Mean))));
            }
        }
    }
}

extern "C" {

void GLAPIENTRY glBegin(GLenum mode)
{
    // A glBegin inside an open batch is ignored, and the batch goes on with its first primitive.
    if (!State.Attached || State.InBatch) return;
    // The program draws triangles and quads; other primitives are ignored.
    State.InBatch = mode == GL_TRIANGLES || mode == GL_QUADS;
    State.Primitive = mode;
    State.PendingCount = 0;
}

void GLAPIENTRY glEnd(void)
{
    // Also the way out after a glBegin whose primitive was refused: no batch is open, so nothing
    // is flushed.
    if (!State.InBatch) return;
    State.InBatch = false;
    State.PendingCount = 0;  // an unfinished polygon is dropped, as GL does
    Flush();
}

void GLAPIENTRY glVertex3fv(const GLfloat* v) { AddVertex(v[0], v[1], v[2]); }

void GLAPIENTRY glVertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    AddVertex(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// Kept in object space. EyeNormal transforms it with the modelview in force when a vertex arrives,
// and only when sphere mapping needs it.
void GLAPIENTRY glNormal3fv(const GLfloat* v) { std::memcpy(State.Normal, v, sizeof State.Normal); }

void GLAPIENTRY glColor3f(GLfloat red, GLfloat green, GLfloat blue)
{
    State.Color[0] = red;
    State.Color[1] = green;
    State.Color[2] = blue;
    State.Color[3] = 1.0f;
}

void GLAPIENTRY glTexCoord2d(GLdouble s, GLdouble t)
{
    State.TexCoord[0] = static_cast<float>(s);
    State.TexCoord[1] = static_cast<float>(t);
}

void GLAPIENTRY glEnable(GLenum cap) { SetCapability(cap, true); }
void GLAPIENTRY glDisable(GLenum cap) { SetCapability(cap, false); }

void GLAPIENTRY glShadeModel(GLenum mode)
{
    if (mode == GL_FLAT || mode == GL_SMOOTH) State.ShadeModel = mode;
}

void GLAPIENTRY glPolygonMode(GLenum face, GLenum mode)
{
    if (mode != GL_FILL && mode != GL_LINE && mode != GL_POINT) return;
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK) State.FrontMode = mode;
    if (face == GL_BACK || face == GL_FRONT_AND_BACK) State.BackMode = mode;
}

void GLAPIENTRY glTexGeni(GLenum coord, GLenum pname, GLint param)
{
    // The mode is stored unchecked, but MakeVertex acts on GL_SPHERE_MAP alone.
    if (pname != GL_TEXTURE_GEN_MODE) return;
    if (coord == GL_S) State.GenModeS = param;
    if (coord == GL_T) State.GenModeT = param;
}

void GLAPIENTRY glTexEnvi(GLenum target, GLenum pname, GLint param)
{
    if (target == GL_TEXTURE_ENV && pname == GL_TEXTURE_ENV_MODE) State.EnvMode = param;
}

// The fixed-function hint has no WebGL counterpart: interpolation there
// is always perspective-correct, the nicest there is.
void GLAPIENTRY glHint(GLenum target, GLenum mode)
{
    (void)target;
    (void)mode;
}

void GLAPIENTRY glMatrixMode(GLenum mode)
{
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION) State.MatrixMode = mode;
}

void GLAPIENTRY glLoadIdentity(void) { Current() = Identity; }

void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    Matrix T = Identity;
    T.M[12] = x;
    T.M[13] = y;
    T.M[14] = z;
    MultiplyCurrent(T);
}

void GLAPIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    const double Length = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z);
    // An axis of zero length has no direction, so the current matrix stays as it is.
    if (Length == 0.0) return;
    const double Radians = static_cast<double>(angle) * (M_PI / 180.0);
    const double s = std::sin(Radians), c = std::cos(Radians);
    const double ax = x / Length, ay = y / Length, az = z / Length;
    const double k = 1.0 - c;
    // The axis-angle rotation, written column by column. For 90 degrees about z, c = 0, s = 1 and
    // k = 1 give M[1] = 1 and M[4] = -1, so the x axis turns to y: counter-clockwise seen from the
    // tip of the axis.
    Matrix R = Identity;
    R.M[0] = static_cast<float>(ax * ax * k + c);
    R.M[1] = static_cast<float>(ay * ax * k + az * s);
    R.M[2] = static_cast<float>(ax * az * k - ay * s);
    R.M[4] = static_cast<float>(ax * ay * k - az * s);
    R.M[5] = static_cast<float>(ay * ay * k + c);
    R.M[6] = static_cast<float>(ay * az * k + ax * s);
    R.M[8] = static_cast<float>(ax * az * k + ay * s);
    R.M[9] = static_cast<float>(ay * az * k - ax * s);
    R.M[10] = static_cast<float>(az * az * k + c);
    MultiplyCurrent(R);
}

void GLAPIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    // Half the vertical angle, in radians. At fovy 90 the cotangent is 1, and a point as far above
    // the axis as it is in front lands on the top edge.
    const double Radians = fovy / 2.0 * M_PI / 180.0;
    const double Depth = zFar - zNear;
    const double Sine = std::sin(Radians);
    // GLU leaves the matrix alone where it has no answer.
    if (Depth == 0.0 || Sine == 0.0 || aspect == 0.0) return;
    const double Cotangent = std::cos(Radians) / Sine;
    // Starts from zero, not from Identity: M[15] must be 0 so that w comes out as just -z, the
    // distance in front of the eye.
    Matrix P = {};
    P.M[0] = static_cast<float>(Cotangent / aspect);
    P.M[5] = static_cast<float>(Cotangent);
    // Together with M[14] this maps near to -1 and far to 1. With near 1 and far 3 they are -2 and
    // -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
    P.M[10] = static_cast<float>(-(zFar + zNear) / Depth);
    P.M[11] = -1.0f;
    P.M[14] = static_cast<float>(-2.0 * zNear * zFar / Depth);
    MultiplyCurrent(P);
}

// Level 0 at the nearest power-of-two size, resampled when the picture's
// differs, then each level half the one before, down to 1 x 1.
GLint GLAPIENTRY gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height,
                                   GLenum format, GLenum type, const void* data)
{
    (void)internalFormat;
    // The arguments are checked before the attachment, so bad ones report an error even with no
    // context; good ones then return 0 with nothing uploaded.
    if (width < 1 || height < 1) return GLU_INVALID_VALUE;
    if (target != GL_TEXTURE_2D || format != GL_RGB || type != GL_UNSIGNED_BYTE || data == nullptr) {
        return GLU_INVALID_ENUM;
    }
    if (!State.Attached) return 0;
    const int32_t MaxSize = 4096;
    int32_t Width = GlLayerMipmapSide(width, MaxSize);
    int32_t Height = GlLayerMipmapSide(height, MaxSize);
    // Level always holds the current level with tight rows. When the picture already has the
    // target size, the scaling below is a plain copy that drops the row padding.
    std::vector<uint8_t> Level(static_cast<size_t>(Width) * Height * 3);
    // Rows come padded to 4 bytes, GL's unpack alignment the program keeps.
    GlLayerScaleImage(static_cast<const uint8_t*>(data), width, height, 4, Level.data(), Width, Height);
    for (int32_t Index = 0;; Index++) {
        GlBackendTexImage(Index, Width, Height, Level.data());
        // The test follows the upload, so the 1 x 1 level is sent too; mipmap filtering needs the
        // full chain.
        if (Width == 1 && Height == 1) break;
        // A side that has reached 1 stays there while the other goes on halving: 8 x 2, 4 x 1, 2 x
        // 1, 1 x 1.
        const int32_t Next[2] = {Width > 1 ? Width / 2 : 1, Height > 1 ? Height / 2 : 1};
        std::vector<uint8_t> Smaller(static_cast<size_t>(Next[0]) * Next[1] * 3);
        GlLayerScaleImage(Level.data(), Width, Height, 1, Smaller.data(), Next[0], Next[1]);
        // The pixels and the two sizes must change together before the next pass, which uploads
        // and resamples Level by Width and Height.
        Level.swap(Smaller);
        Width = Next[0];
        Height = Next[1];
    }
    return 0;
}

}  // extern "C"
