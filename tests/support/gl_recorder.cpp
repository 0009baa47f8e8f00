// The GL recorder: the OpenGL 1.1 and GLU calls the program makes, each logged
// with its arguments bit for bit, or folded into a running hash.

#include "tests/support/gl_recorder.h"

#include <cstdio>
#include <cstring>

#include "platform/gl.h"

namespace {

// Takes the place of the OpenGL and GLU libraries, drawing nothing. An entry point creates a
// temporary Builder, chains its arguments onto it, and the Builder's destructor delivers the
// finished GlCall when the statement ends. Mode then decides whether the call is appended to Log
// or folded into RunningHash, which keeps long runs from using memory per call. GlRecorder::Reset
// selects the mode and clears the shared state, so it belongs before each recording; ToText and
// CallsAsText turn logged calls into readable lines.
GlRecorderMode Mode = GlRecorderMode::Log;
std::vector<GlCall> Log;
// Hash() gives this value while nothing has been folded in. Reset assigns the same number; the two
// must agree, or a recording made before the first Reset would hash differently from the same one
// made after it.
uint64_t RunningHash = 1469598103934665603ull;
uint64_t Count = 0;
// Starts at 1 because GL reserves texture name 0 for the default texture.
GLuint NextTextureName = 1;
int MipmapsResult = 0;

// Copies the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, not 1. That
// keeps differences a numeric comparison would miss, such as 0.0f against -0.0f. memcpy avoids the
// undefined behaviour of reading a float through an integer pointer.
uint64_t FloatBits(float Value)
{
    uint32_t Bits;
    std::memcpy(&Bits, &Value, 4);
    return Bits;
}

uint64_t DoubleBits(double Value)
{
    uint64_t Bits;
    std::memcpy(&Bits, &Value, 8);
    return Bits;
}

// Reduces a block of memory to one word, independent of RunningHash, so a call can carry a
// texture's contents as a single argument. With Size 0 it returns the starting value.
uint64_t HashBytes(const void* Data, size_t Size)
{
    const unsigned char* Bytes = static_cast<const unsigned char*>(Data);
    uint64_t H = 1469598103934665603ull;
    for (size_t I = 0; I < Size; I++) {
        H ^= Bytes[I];
        H *= 1099511628211ull;
    }
    return H;
}

void FoldIntoHash(uint64_t Word)
{
    // FNV-1a over the 8 bytes of each word; cheap and order-sensitive.
    for (int I = 0; I < 8; I++) {
        // Shifting takes the low byte first whatever the machine's byte order: 0x0102 folds in
        // 0x02, then 0x01, then six zero bytes.
        RunningHash ^= (Word >> (8 * I)) & 0xff;
        RunningHash *= 1099511628211ull;
    }
}

// Meant to be used as a temporary. A named Builder would not record until its scope ended, and a
// copy would record the call a second time, since recording happens in the destructor.
struct Builder {
    GlCall Call;
    explicit Builder(GlOp Op)
    {
        // Call.Count has to begin at zero, because Add uses it as the index of the next free slot.
        std::memset(&Call, 0, sizeof Call);
        Call.Op = Op;
    }
    // There is no bounds check, so a chain must fit GlCall's arrays; the longest one here, in
    // gluBuild2DMipmaps, has seven arguments. Returning a reference keeps the whole chain on one
    // object.
    Builder& Add(GlArg Kind, uint64_t Bits)
    {
        Call.Kinds[Call.Count] = Kind;
        Call.Args[Call.Count] = Bits;
        Call.Count++;
        return *this;
    }
    Builder& E(GLenum V) { return Add(GlArg::Enum, V); }
    // Widening through int64_t keeps the sign: -1 is stored as 64 one bits, which ToText casts
    // back and prints as -1.
    Builder& I(GLint V) { return Add(GlArg::Int, static_cast<uint64_t>(static_cast<int64_t>(V))); }
    Builder& U(GLuint V) { return Add(GlArg::Uint, V); }
    Builder& B(GLbitfield V) { return Add(GlArg::Bits, V); }
    Builder& F(GLfloat V) { return Add(GlArg::Float, FloatBits(V)); }
    Builder& D(GLdouble V) { return Add(GlArg::Double, DoubleBits(V)); }
    Builder& H(uint64_t V) { return Add(GlArg::Hash, V); }
    ~Builder()
    {
        // Counted before the mode is looked at, so CallCount() is right in Hash mode too, where
        // Log stays empty.
        Count++;
        if (Mode == GlRecorderMode::Log) {
            Log.push_back(Call);
        } else if (Mode == GlRecorderMode::Hash) {
            // Packs the operation into the low bits and the argument count from bit 8 up;
            // operation 5 with 3 arguments would give 0x305. Folding this word first marks where
            // each call begins, so the same arguments split differently between calls give a
            // different sequence.
            FoldIntoHash(static_cast<uint64_t>(Call.Op) | (static_cast<uint64_t>(Call.Count) << 8));
            for (int A = 0; A < Call.Count; A++) FoldIntoHash(Call.Args[A]);
        }
    }
};

// Looks up by number alone, without knowing which parameter the value came from. Two constants
// with the same number cannot both be listed, as duplicate case labels do not compile. Null makes
// ToText print the value in hex.
const char* EnumName(uint64_t Value)
{
    switch (Value) {
    case GL_TRIANGLES: return "GL_TRIANGLES";
    case GL_QUADS: return "GL_QUADS";
    case GL_LESS: return "GL_LESS";
    case GL_FRONT: return "GL_FRONT";
    case GL_BACK: return "GL_BACK";
    case GL_DEPTH_TEST: return "GL_DEPTH_TEST";
    case GL_NORMALIZE: return "GL_NORMALIZE";
    case GL_PERSPECTIVE_CORRECTION_HINT: return "GL_PERSPECTIVE_CORRECTION_HINT";
    case GL_TEXTURE_GEN_S: return "GL_TEXTURE_GEN_S";
    case GL_TEXTURE_GEN_T: return "GL_TEXTURE_GEN_T";
    case GL_TEXTURE_2D: return "GL_TEXTURE_2D";
    case GL_NICEST: return "GL_NICEST";
    case GL_UNSIGNED_BYTE: return "GL_UNSIGNED_BYTE";
    case GL_MODELVIEW: return "GL_MODELVIEW";
    case GL_PROJECTION: return "GL_PROJECTION";
    case GL_RGB: return "GL_RGB";
    case GL_LINE: return "GL_LINE";
    case GL_FILL: return "GL_FILL";
    case GL_SMOOTH: return "GL_SMOOTH";
    case GL_S: return "GL_S";
    case GL_T: return "GL_T";
    case GL_MODULATE: return "GL_MODULATE";
    case GL_TEXTURE_ENV_MODE: return "GL_TEXTURE_ENV_MODE";
    case GL_TEXTURE_ENV: return "GL_TEXTURE_ENV";
    case GL_SPHERE_MAP: return "GL_SPHERE_MAP";
    case GL_TEXTURE_GEN_MODE: return "GL_TEXTURE_GEN_MODE";
    case GL_LINEAR: return "GL_LINEAR";
    case GL_TEXTURE_MAG_FILTER: return "GL_TEXTURE_MAG_FILTER";
    case GL_TEXTURE_MIN_FILTER: return "GL_TEXTURE_MIN_FILTER";
    default: return nullptr;
    }
}

const char* OpName(GlOp Op)
{
    switch (Op) {
// Builds the case label and the string from one token, so the printed name cannot drift from the
// enumerator. The switch has no default, which lets a compiler warn when a GlOp has no entry.
#define NAME(op) case GlOp::op: return #op;
    NAME(glBegin) NAME(glEnd) NAME(glVertex3fv) NAME(glNormal3fv) NAME(glColor3f)
    NAME(glTexCoord2d) NAME(glVertex3d) NAME(glClear) NAME(glClearColor) NAME(glShadeModel)
    NAME(glEnable) NAME(glDisable) NAME(glDepthFunc) NAME(glHint) NAME(glTexGeni)
    NAME(glGenTextures) NAME(glBindTexture) NAME(glTexEnvi) NAME(glTexParameteri)
    NAME(glViewport) NAME(glMatrixMode) NAME(glLoadIdentity) NAME(glPolygonMode)
    NAME(glTranslatef) NAME(glRotatef) NAME(glFinish) NAME(glFlush) NAME(gluPerspective)
    NAME(gluBuild2DMipmaps)
#undef NAME
    }
    return "gl?";
}

}  // namespace

// Compares arguments as stored bits, so 0.0 and -0.0 differ while a NaN equals an identical NaN.
// Kinds are not compared.
bool operator==(const GlCall& a, const GlCall& b)
{
    if (a.Op != b.Op || a.Count != b.Count) return false;
    for (int I = 0; I < a.Count; I++) {
        if (a.Args[I] != b.Args[I]) return false;
    }
    return true;
}

namespace GlRecorder {

// Restarting the texture names makes two runs of the same code log the same numbers. The mipmap
// result goes back to 0 as well, so SetBuild2DMipmapsResult must be called after this, not before.
void Reset(GlRecorderMode NewMode)
{
    Mode = NewMode;
    Log.clear();
    RunningHash = 1469598103934665603ull;
    Count = 0;
    NextTextureName = 1;
    MipmapsResult = 0;
}

// A reference to the live log: a further GL call in Log mode may reallocate it, so do not hold
// elements or iterators across one.
const std::vector<GlCall>& Calls() { return Log; }
uint64_t Hash() { return RunningHash; }
uint64_t CallCount() { return Count; }
void SetBuild2DMipmapsResult(int Result) { MipmapsResult = Result; }

std::string ToText(const GlCall& Call)
{
    std::string Text = OpName(Call.Op);
    Text += '(';
    for (int A = 0; A < Call.Count; A++) {
        if (A > 0) Text += ", ";
        char Buffer[64];
        uint64_t Bits = Call.Args[A];
        switch (Call.Kinds[A]) {
        case GlArg::Enum: {
            const char* Name = EnumName(Bits);
            if (Name != nullptr) {
                Text += Name;
            } else {
                std::snprintf(Buffer, sizeof Buffer, "0x%llX", static_cast<unsigned long long>(Bits));
                Text += Buffer;
            }
            break;
        }
        case GlArg::Int:
            std::snprintf(Buffer, sizeof Buffer, "%lld", static_cast<long long>(Bits));
            Text += Buffer;
            break;
        case GlArg::Uint:
            std::snprintf(Buffer, sizeof Buffer, "%llu", static_cast<unsigned long long>(Bits));
            Text += Buffer;
            break;
        case GlArg::Bits: {
            std::string Mask;
            // Known bits are removed from Rest as they are named, and what remains is printed in
            // hex. 0x4500 gives GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT|0x400, and an empty mask
            // gives 0x0.
            uint64_t Rest = Bits;
            if (Rest & GL_COLOR_BUFFER_BIT) { Mask += "GL_COLOR_BUFFER_BIT"; Rest &= ~uint64_t(GL_COLOR_BUFFER_BIT); }
            if (Rest & GL_DEPTH_BUFFER_BIT) { Mask += Mask.empty() ? "" : "|"; Mask += "GL_DEPTH_BUFFER_BIT"; Rest &= ~uint64_t(GL_DEPTH_BUFFER_BIT); }
            if (Rest != 0 || Mask.empty()) {
                std::snprintf(Buffer, sizeof Buffer, "0x%llX", static_cast<unsigned long long>(Rest));
                Mask += Mask.empty() ? "" : "|";
                Mask += Buffer;
            }
            Text += Mask;
            break;
        }
        case GlArg::Float: {
            float Value;
            uint32_t Narrow = static_cast<uint32_t>(Bits);
            std::memcpy(&Value, &Narrow, 4);
            // Nine significant digits are enough to tell any two floats apart, so 0.1f prints as
            // 0.100000001. Doubles need the seventeen used below.
            std::snprintf(Buffer, sizeof Buffer, "%.9g", static_cast<double>(Value));
            Text += Buffer;
            break;
        }
        case GlArg::Double: {
            double Value;
            std::memcpy(&Value, &Bits, 8);
            std::snprintf(Buffer, sizeof Buffer, "%.17g", Value);
            Text += Buffer;
            break;
        }
        case GlArg::Hash:
            std::snprintf(Buffer, sizeof Buffer, "#%016llx", static_cast<unsigned long long>(Bits));
            Text += Buffer;
            break;
        }
    }
    Text += ')';
    return Text;
}

std::vector<std::string> CallsAsText()
{
    std::vector<std::string> Texts;
    Texts.reserve(Log.size());
    for (const GlCall& Call : Log) Texts.push_back(ToText(Call));
    return Texts;
}

}  // namespace GlRecorder

extern "C" {

void APIENTRY glBegin(GLenum mode) { Builder(GlOp::glBegin).E(mode); }
// The cast makes this plainly an expression; a type followed by a name in parentheses can
// otherwise be read as a declaration. The other calls without arguments do the same.
void APIENTRY glEnd(void) { (void)Builder(GlOp::glEnd); }
// The values are read during the call, so the caller may reuse the array straight away.
void APIENTRY glVertex3fv(const GLfloat* v) { Builder(GlOp::glVertex3fv).F(v[0]).F(v[1]).F(v[2]); }
void APIENTRY glNormal3fv(const GLfloat* v) { Builder(GlOp::glNormal3fv).F(v[0]).F(v[1]).F(v[2]); }
void APIENTRY glColor3f(GLfloat r, GLfloat g, GLfloat b) { Builder(GlOp::glColor3f).F(r).F(g).F(b); }
void APIENTRY glTexCoord2d(GLdouble s, GLdouble t) { Builder(GlOp::glTexCoord2d).D(s).D(t); }
void APIENTRY glVertex3d(GLdouble x, GLdouble y, GLdouble z) { Builder(GlOp::glVertex3d).D(x).D(y).D(z); }
void APIENTRY glClear(GLbitfield mask) { Builder(GlOp::glClear).B(mask); }
void APIENTRY glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { Builder(GlOp::glClearColor).F(r).F(g).F(b).F(a); }
void APIENTRY glShadeModel(GLenum mode) { Builder(GlOp::glShadeModel).E(mode); }
void APIENTRY glEnable(GLenum cap) { Builder(GlOp::glEnable).E(cap); }
void APIENTRY glDisable(GLenum cap) { Builder(GlOp::glDisable).E(cap); }
void APIENTRY glDepthFunc(GLenum func) { Builder(GlOp::glDepthFunc).E(func); }
void APIENTRY glHint(GLenum target, GLenum mode) { Builder(GlOp::glHint).E(target).E(mode); }
// GL passes this parameter as an int, but it holds an enum; the cast makes ToText print
// GL_SPHERE_MAP rather than 9218. glTexEnvi and glTexParameteri do likewise.
void APIENTRY glTexGeni(GLenum coord, GLenum pname, GLint param) { Builder(GlOp::glTexGeni).E(coord).E(pname).E(static_cast<GLenum>(param)); }
void APIENTRY glGenTextures(GLsizei n, GLuint* textures)
{
    // After a reset, asking for 3 names gives 1, 2 and 3, and the next request starts at 4. Just n
    // is logged, since the array is output; the names appear later through glBindTexture.
    for (GLsizei I = 0; I < n; I++) textures[I] = NextTextureName++;
    Builder(GlOp::glGenTextures).I(n);
}
void APIENTRY glBindTexture(GLenum target, GLuint texture) { Builder(GlOp::glBindTexture).E(target).U(texture); }
void APIENTRY glTexEnvi(GLenum target, GLenum pname, GLint param) { Builder(GlOp::glTexEnvi).E(target).E(pname).E(static_cast<GLenum>(param)); }
void APIENTRY glTexParameteri(GLenum target, GLenum pname, GLint param) { Builder(GlOp::glTexParameteri).E(target).E(pname).E(static_cast<GLenum>(param)); }
void APIENTRY glViewport(GLint x, GLint y, GLsizei w, GLsizei h) { Builder(GlOp::glViewport).I(x).I(y).I(w).I(h); }
void APIENTRY glMatrixMode(GLenum mode) { Builder(GlOp::glMatrixMode).E(mode); }
void APIENTRY glLoadIdentity(void) { (void)Builder(GlOp::glLoadIdentity); }
void APIENTRY glPolygonMode(GLenum face, GLenum mode) { Builder(GlOp::glPolygonMode).E(face).E(mode); }
void APIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) { Builder(GlOp::glTranslatef).F(x).F(y).F(z); }
void APIENTRY glRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) { Builder(GlOp::glRotatef).F(a).F(x).F(y).F(z); }
void APIENTRY glFinish(void) { (void)Builder(GlOp::glFinish); }
void APIENTRY glFlush(void) { (void)Builder(GlOp::glFlush); }

void APIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    Builder(GlOp::gluPerspective).D(fovy).D(aspect).D(zNear).D(zFar);
}

GLint APIENTRY gluBuild2DMipmaps(GLenum target, GLint components, GLsizei width, GLsizei height,
                                 GLenum format, GLenum type, const void* data)
{
    uint64_t DataHash = 0;
    // Without pixels, or with an empty size, the hash stays 0. The check also keeps a negative
    // size from turning into a huge size_t below.
    if (data != nullptr && width > 0 && height > 0) {
        // Assumes 3 bytes per pixel, whatever format and type say, with rows padded to GL's
        // default 4-byte alignment: width 5 needs 15 bytes and takes 16. The caller's buffer must
        // hold that many bytes for every row, the last included.
        size_t RowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
        DataHash = HashBytes(data, RowBytes * static_cast<size_t>(height));
    }
    Builder(GlOp::gluBuild2DMipmaps).E(target).I(components).I(width).I(height).E(format).E(type).H(DataHash);
    // The call is recorded even when a test has set an error here; GLU reports success as 0.
    return MipmapsResult;
}

}  // extern "C"
