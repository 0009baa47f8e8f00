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
//   --time MS       ElapsedTime of the single frame, or of a loop's or
//                   video's first frame (default 0; not negative)
//   --seconds S     length of a loop or video (default 6)
//   --frames N      its length in frames instead, at 60 a second
//   --grid N        GridSize 5..50 (default 25, the program's start)
//   --pictures DIR  where chrome.bmp and background.bmp are (default: the build's)
//   --keys KEYS     option keys pressed once each, in order, before the
//                   first frame (E, S, W), as HandleKeys applies them
//   --wide          the wide view (the screensaver's and the page's full
//                   screen): on a picture wider than the backdrop the view
//                   narrows so that it reaches the sides
//   --help          this text
//
// Frame n is drawn with ElapsedTime = MS + n * 1000/60 ms, rounded to the
// whole millisecond, and played at 60 frames a second: the motion the program shows
// on a 60 Hz display, whatever this machine's speed. The engine, the
// renderer and the pictures are the program's own; only the window is
// replaced by an OSMesa buffer. Loops and videos are encoded by ffmpeg,
// which reads the frames from a pipe.

#include <cerrno>
#include <csignal>
#include <cstdint>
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

int64_t StartTime = 0;

int32_t FrameTime(int64_t Frame)
{
    return static_cast<int32_t>(StartTime + (Frame * 1000 + FramesPerSecond / 2) / FramesPerSecond);
}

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

// The encoder settings per container, one argument each (they reach
// ffmpeg through the shell, quoted). Bit-exact flags keep the files free of
// version strings and timestamps, so the same frames give the same file.
std::vector<std::string> EncoderFor(const std::string& Path)
{
    if (EndsWith(Path, ".webp"))
        return {"-c:v", "libwebp_anim", "-lossless", "0", "-q:v", "92", "-compression_level", "6", "-loop", "0"};
    if (EndsWith(Path, ".gif"))
        return {"-filter_complex", "split[a][b];[a]palettegen=stats_mode=full[p];[b][p]paletteuse=dither=sierra2_4a",
                "-loop", "0"};
    if (EndsWith(Path, ".apng")) return {"-c:v", "apng", "-plays", "0", "-f", "apng"};
    if (EndsWith(Path, ".webm")) return {"-c:v", "libvpx-vp9", "-b:v", "0", "-crf", "30", "-row-mt", "1", "-pix_fmt", "yuv420p"};
    if (EndsWith(Path, ".mp4"))
        return {"-c:v", "libx264", "-crf", "18", "-preset", "slow", "-pix_fmt", "yuv420p", "-movflags", "+faststart"};
    return {};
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
    std::string Command = "ffmpeg -hide_banner -loglevel error -y -f rawvideo -pix_fmt rgb24 -s " +
                          std::to_string(Width) + "x" + std::to_string(Height) + " -r " +
                          std::to_string(FramesPerSecond) + " -i - -an -map_metadata -1 -fflags +bitexact " +
                          "-flags:v +bitexact";
    for (const std::string& Argument : EncoderFor(Path)) Command += " " + Quoted(Argument);
    Command += " " + Quoted(Path);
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

const char Usage[] =
    "usage: glimmerax_capture [--size WxH] [--time MS] [--seconds S] [--grid N] [--pictures DIR] [--keys ESW] [--wide] OUTPUT\n"
    "  OUTPUT.png: one frame at --time; .webp .gif .apng: an endless loop; .webm .mp4: a video;\n"
    "  -: raw RGB frames on stdout. Loops and videos start at --time and last --seconds.\n"
    "  --size WxH      picture size, 1..16384 each (default 800x600)\n"
    "  --time MS       ElapsedTime of the (first) frame, 0..2147483647 (default 0)\n"
    "  --seconds S     length of a loop or video, 1..3600 (default 6)\n"
    "  --frames N      its length in frames instead, 1..216000 (60 a second)\n"
    "  --grid N        GridSize 5..50 (default 25)\n"
    "  --pictures DIR  where chrome.bmp and background.bmp are\n"
    "  --keys KEYS     option keys pressed once each, in order, before the first frame (E, S, W)\n"
    "  --wide          the wide view: a picture wider than the backdrop narrows the view instead of showing bars\n";

// One line naming the argument at fault, then the exit code for bad input.
int Refuse(const char* Format, const std::string& Argument, const std::string& Value = std::string())
{
    std::fprintf(stderr, "glimmerax_capture: ");
    std::fprintf(stderr, Format, Argument.c_str(), Value.c_str());
    std::fprintf(stderr, " (see --help)\n");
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
    long Width = 800, Height = 600, Time = 0, Seconds = 6, Frames = 0, Grid = 25;
    std::string Pictures = GLIMMERAX_PICTURE_DIR;
    std::string Output;
    std::string OptionKeys;
    for (int I = 1; I < argc; I++) {
        const std::string Arg = argv[I];
        if (Arg == "--help" || Arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (Arg == "--wide") {
            WideView = true;
            continue;
        }
        const bool Option = Arg == "--size" || Arg == "--time" || Arg == "--seconds" || Arg == "--frames" ||
                            Arg == "--grid" || Arg == "--pictures" || Arg == "--keys";
        if (Option) {
            if (I + 1 >= argc) return Refuse("%s needs a value", Arg);
            const std::string Value = argv[++I];
            if (Arg == "--size") {
                const size_t X = Value.find('x');
                if (X == std::string::npos || !ParseInt(Value.substr(0, X).c_str(), 1, 16384, Width) ||
                    !ParseInt(Value.c_str() + X + 1, 1, 16384, Height))
                    return Refuse("%s takes WxH, each 1..16384, not '%s'", Arg, Value);
            } else if (Arg == "--time") {
                if (!ParseInt(Value.c_str(), 0, INT32_MAX, Time))
                    return Refuse("%s takes milliseconds, 0..2147483647, not '%s'", Arg, Value);
            } else if (Arg == "--seconds") {
                if (!ParseInt(Value.c_str(), 1, 3600, Seconds)) return Refuse("%s takes 1..3600, not '%s'", Arg, Value);
            } else if (Arg == "--frames") {
                if (!ParseInt(Value.c_str(), 1, 3600L * FramesPerSecond, Frames))
                    return Refuse("%s takes 1..216000, not '%s'", Arg, Value);
            } else if (Arg == "--grid") {
                if (!ParseInt(Value.c_str(), 5, 50, Grid)) return Refuse("%s takes 5..50, not '%s'", Arg, Value);
            } else if (Arg == "--keys") {
                if (Value.find_first_not_of("ESW") != std::string::npos)
                    return Refuse("%s takes option keys among E, S and W, not '%s'", Arg, Value);
                OptionKeys = Value;
            } else {
                Pictures = Value;
            }
        } else if (Arg.size() > 1 && Arg[0] == '-') {
            return Refuse("unknown option %s", Arg);
        } else if (!Output.empty()) {
            return Refuse("one OUTPUT only, not also '%s'", Arg);
        } else if (Arg.empty()) {
            return Refuse("OUTPUT is empty%s", Arg);
        } else {
            Output = Arg;
        }
    }
    if (Output.empty()) return Refuse("no OUTPUT given%s", std::string());
    const bool Single = EndsWith(Output, ".png");
    if (!Single && Output != "-" && EncoderFor(Output).empty())
        return Refuse("OUTPUT '%s' ends in none of .png .webp .gif .apng .webm .mp4", Output);
    // A frame's time plus the loop's length must stay a 32-bit ElapsedTime.
    StartTime = Time;
    const int64_t Count = Frames > 0 ? Frames : static_cast<int64_t>(Seconds) * FramesPerSecond;
    if (!Single && StartTime + (Count * 1000 + FramesPerSecond / 2) / FramesPerSecond > INT32_MAX)
        return Refuse("%s plus the loop's length goes past 2147483647 ms%s", "--time");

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
