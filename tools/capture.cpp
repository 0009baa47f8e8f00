// Records the demo offscreen at a fixed time step.
//
//   glimmerax_capture [options] OUTPUT
//
//   OUTPUT.png              one frame, at --time
//   OUTPUT.webp .gif .apng  an endless loop
//   OUTPUT.webm .mp4        a video
//   -                       the frames as raw RGB, top row first, on stdout
//
//   --size WxH      picture size (default 800x600, the program's window)
//   --time MS       ElapsedTime of the single frame (default 0)
//   --seconds S     length of a loop or video (default 6)
//   --grid N        GridSize 5..50 (default 25, the program's start)
//   --pictures DIR  where chrome.bmp and background.bmp are (default: the build's)
//   --keys KEYS     option keys pressed once each, in order, before the
//                   first frame (E, S, W), as HandleKeys applies them
//
// Frame n is drawn with ElapsedTime = n * 1000/60 ms, rounded to the whole
// millisecond, and played at 60 frames a second: the motion the program shows
// on a 60 Hz display, whatever this machine's speed. The engine, the
// renderer and the pictures are the program's own; only the window is
// replaced by an OSMesa buffer. Loops and videos are encoded by ffmpeg,
// which reads the frames from a pipe.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/shared_state.h"
#include "iso/lattice.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "tools/offscreen.h"
#include "tools/png_writer.h"

#ifndef GLIMMERAX_PICTURE_DIR
#define GLIMMERAX_PICTURE_DIR "."
#endif

namespace {

constexpr int FramesPerSecond = 60;

int32_t FrameTime(int64_t Frame) { return static_cast<int32_t>((Frame * 1000 + FramesPerSecond / 2) / FramesPerSecond); }

bool EndsWith(const std::string& Text, const char* Tail)
{
    const size_t N = std::strlen(Tail);
    return Text.size() >= N && Text.compare(Text.size() - N, N, Tail) == 0;
}

std::string Absolute(const std::string& Path)
{
    if (Path.empty() || Path[0] == '/' || Path == "-") return Path;
    char Here[4096];
    if (getcwd(Here, sizeof Here) == nullptr) return Path;
    return std::string(Here) + "/" + Path;
}

// Single-quoted for the shell ffmpeg is started through.
std::string Quoted(const std::string& Text)
{
    std::string Out = "'";
    for (char C : Text) Out += C == '\'' ? std::string("'\\''") : std::string(1, C);
    return Out + "'";
}

// The encoder settings per container. Bit-exact flags keep the files free
// of version strings and timestamps, so the same frames give the same file.
const char* EncoderFor(const std::string& Path)
{
    if (EndsWith(Path, ".webp")) return "-c:v libwebp_anim -lossless 0 -q:v 85 -compression_level 6 -loop 0";
    if (EndsWith(Path, ".gif"))
        return "-filter_complex split[a][b];[a]palettegen=stats_mode=full[p];[b][p]paletteuse=dither=sierra2_4a -loop 0";
    if (EndsWith(Path, ".apng")) return "-c:v apng -plays 0 -f apng";
    if (EndsWith(Path, ".webm")) return "-c:v libvpx-vp9 -b:v 0 -crf 30 -row-mt 1 -pix_fmt yuv420p";
    if (EndsWith(Path, ".mp4")) return "-c:v libx264 -crf 18 -preset slow -pix_fmt yuv420p -movflags +faststart";
    return nullptr;
}

// The program's start, as its window runs it: the projection for the
// window size first, then the renderer with the two pictures.
bool StartProgram(int Width, int Height, int Grid)
{
    if (!OpenOffscreen(Width, Height)) {
        std::fprintf(stderr, "capture: no offscreen context of %dx%d\n", Width, Height);
        return false;
    }
    std::memset(Keys, 0, sizeof Keys);
    ResizeViewport(Width, Height);
    InitRenderer();
    if (Grid != GridSize) {
        GridSize = Grid;
        BuildLattice();
    }
    return true;
}

// One frame, top row first, without alpha: what a window shows.
std::vector<uint8_t> DrawRgb(int32_t Time)
{
    ElapsedTime = Time;
    DrawFrame();
    FrameImage Frame = ReadFrame();
    std::vector<uint8_t> Rgb(static_cast<size_t>(Frame.Width) * Frame.Height * 3);
    for (int Y = 0; Y < Frame.Height; Y++) {
        const uint8_t* From = &Frame.Rgba[static_cast<size_t>(Frame.Height - 1 - Y) * Frame.Width * 4];
        uint8_t* To = &Rgb[static_cast<size_t>(Y) * Frame.Width * 3];
        for (int X = 0; X < Frame.Width; X++) {
            To[X * 3] = From[X * 4];
            To[X * 3 + 1] = From[X * 4 + 1];
            To[X * 3 + 2] = From[X * 4 + 2];
        }
    }
    return Rgb;
}

bool WriteSingle(const std::string& Path, int32_t Time, bool AfterKeys)
{
    ElapsedTime = Time;
    // A running program draws its backdrop in the colour the frame before
    // left; after a look key that is no longer the start's white.
    if (AfterKeys) DrawFrame();
    DrawFrame();
    FrameImage Frame = ReadFrame();
    // Opaque, as a window shows it: the clear colour's alpha 0 is not seen.
    for (size_t I = 3; I < Frame.Rgba.size(); I += 4) Frame.Rgba[I] = 255;
    if (!WritePng(Path, Frame.Rgba.data(), Frame.Width, Frame.Height)) {
        std::fprintf(stderr, "capture: cannot write %s\n", Path.c_str());
        return false;
    }
    return true;
}

bool WriteFrames(FILE* To, int64_t Count)
{
    for (int64_t N = 0; N < Count; N++) {
        std::vector<uint8_t> Rgb = DrawRgb(FrameTime(N));
        if (std::fwrite(Rgb.data(), 1, Rgb.size(), To) != Rgb.size()) return false;
    }
    return std::fflush(To) == 0;
}

bool WriteEncoded(const std::string& Path, int Width, int Height, int64_t Count)
{
    const char* Encoder = EncoderFor(Path);
    std::string Command = "ffmpeg -hide_banner -loglevel error -y -f rawvideo -pix_fmt rgb24 -s " +
                          std::to_string(Width) + "x" + std::to_string(Height) + " -r " +
                          std::to_string(FramesPerSecond) + " -i - -an -map_metadata -1 -fflags +bitexact " +
                          "-flags:v +bitexact " + Encoder + " " + Quoted(Path);
    FILE* Pipe = popen(Command.c_str(), "w");
    if (Pipe == nullptr) {
        std::fprintf(stderr, "capture: cannot start ffmpeg\n");
        return false;
    }
    const bool Written = WriteFrames(Pipe, Count);
    const int Status = pclose(Pipe);
    if (!Written || Status != 0) {
        std::fprintf(stderr, "capture: ffmpeg failed to write %s (is ffmpeg installed?)\n", Path.c_str());
        return false;
    }
    return true;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: glimmerax_capture [--size WxH] [--time MS] [--seconds S] [--grid N] [--pictures DIR] [--keys ESW] "
                 "OUTPUT(.png|.webp|.gif|.apng|.webm|.mp4|-)\n");
    return 2;
}

bool ParseInt(const char* Text, long Low, long High, long& Out)
{
    char* End = nullptr;
    errno = 0;
    const long Value = std::strtol(Text, &End, 10);
    if (errno != 0 || End == Text || *End != '\0' || Value < Low || Value > High) return false;
    Out = Value;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    long Width = 800, Height = 600, Time = 0, Seconds = 6, Grid = 25;
    std::string Pictures = GLIMMERAX_PICTURE_DIR;
    std::string Output;
    std::string OptionKeys;
    for (int I = 1; I < argc; I++) {
        const std::string Arg = argv[I];
        const bool HasValue = I + 1 < argc;
        if (Arg == "--size" && HasValue) {
            const char* Text = argv[++I];
            const char* X = std::strchr(Text, 'x');
            if (X == nullptr) return Usage();
            const std::string W(Text, X);
            if (!ParseInt(W.c_str(), 1, 16384, Width) || !ParseInt(X + 1, 1, 16384, Height)) return Usage();
        } else if (Arg == "--time" && HasValue) {
            if (!ParseInt(argv[++I], INT32_MIN, INT32_MAX, Time)) return Usage();
        } else if (Arg == "--seconds" && HasValue) {
            if (!ParseInt(argv[++I], 1, 3600, Seconds)) return Usage();
        } else if (Arg == "--grid" && HasValue) {
            if (!ParseInt(argv[++I], 5, 50, Grid)) return Usage();
        } else if (Arg == "--pictures" && HasValue) {
            Pictures = argv[++I];
        } else if (Arg == "--keys" && HasValue) {
            OptionKeys = argv[++I];
            if (OptionKeys.find_first_not_of("ESW") != std::string::npos) return Usage();
        } else if ((Arg.empty() || Arg[0] != '-' || Arg == "-") && Output.empty()) {
            Output = Arg;
        } else {
            return Usage();
        }
    }
    if (Output.empty()) return Usage();
    const bool Single = EndsWith(Output, ".png");
    if (!Single && Output != "-" && EncoderFor(Output) == nullptr) return Usage();

    // The program reads its pictures from its working directory.
    Output = Absolute(Output);
    if (chdir(Pictures.c_str()) != 0 || access("chrome.bmp", R_OK) != 0 || access("background.bmp", R_OK) != 0) {
        std::fprintf(stderr, "capture: no chrome.bmp and background.bmp in %s\n", Pictures.c_str());
        return 1;
    }
    if (!StartProgram(static_cast<int>(Width), static_cast<int>(Height), static_cast<int>(Grid))) return 1;
    for (char Key : OptionKeys) {
        Keys[static_cast<unsigned char>(Key)] = true;
        HandleKeys();
    }

    bool Ok;
    const int64_t Count = static_cast<int64_t>(Seconds) * FramesPerSecond;
    if (Single) {
        Ok = WriteSingle(Output, static_cast<int32_t>(Time), !OptionKeys.empty());
    } else if (Output == "-") {
        std::signal(SIGPIPE, SIG_IGN);
        Ok = WriteFrames(stdout, Count);
    } else {
        std::signal(SIGPIPE, SIG_IGN);
        Ok = WriteEncoded(Output, static_cast<int>(Width), static_cast<int>(Height), Count);
    }
    CloseOffscreen();
    return Ok ? 0 : 1;
}
