// The capture tool's frames against the program's own, drawn the render
// tests' way: same engine, renderer, pictures and offscreen context, with
// ElapsedTime set as the program's frame loop would.

#include "tests/render/program_scene.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

std::vector<uint8_t> ReadAll(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

std::string ScratchDir()
{
    char Template[] = "/tmp/glimmerax-capture.XXXXXX";
    const char* Made = mkdtemp(Template);
    return Made != nullptr ? std::string(Made) : std::string();
}

int Capture(const std::string& Arguments)
{
    const std::string Command = std::string(GLIMMERAX_CAPTURE) + " --pictures " + GLIMMERAX_PICTURE_DIR + " " + Arguments;
    return std::system(Command.c_str());
}

// The frame as the capture tool's PNG holds it: opaque, written by the
// same writer, so equal files mean equal pixels.
std::vector<uint8_t> AsPng(const FrameImage& Frame, const std::string& Path)
{
    std::vector<uint8_t> Opaque = Frame.Rgba;
    for (size_t I = 3; I < Opaque.size(); I += 4) Opaque[I] = 255;
    EXPECT_TRUE(WritePng(Path, Opaque.data(), Frame.Width, Frame.Height));
    return ReadAll(Path);
}

class CaptureFrame : public ProgramScene {};

TEST_F(CaptureFrame, SingleFrameEqualsTheProgramsFrameAtThatTime)
{
    const std::string Dir = ScratchDir();
    ASSERT_FALSE(Dir.empty());
    struct Case {
        int32_t Time;
        int Width, Height;
    } const Cases[] = {
        {0, 800, 600},     // the first frame, the program's window size
        {2700, 800, 600},  // a quarter turn
        {1234, 640, 480},  // a time off the 60 Hz grid, another size
        {98765, 320, 200}, // a wide picture: the clear colour beside the backdrop
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE("time " + std::to_string(C.Time) + " at " + std::to_string(C.Width) + "x" +
                     std::to_string(C.Height));
        const std::string Captured = Dir + "/captured.png";
        ASSERT_EQ(Capture("--size " + std::to_string(C.Width) + "x" + std::to_string(C.Height) + " --time " +
                          std::to_string(C.Time) + " " + Captured),
                  0);
        StartProgram(C.Width, C.Height);
        const std::vector<uint8_t> Program = AsPng(DrawAt(C.Time), Dir + "/program.png");
        const std::vector<uint8_t> Tool = ReadAll(Captured);
        ASSERT_FALSE(Tool.empty());
        EXPECT_TRUE(Tool == Program) << "the capture differs from the program's frame";
    }
    std::system(("rm -rf " + Dir).c_str());
}

// Frame n of a recording is the program's frame at n * 1000/60 ms, rounded.
TEST_F(CaptureFrame, RecordedFramesStepSixtyTimesASecond)
{
    const std::string Dir = ScratchDir();
    ASSERT_FALSE(Dir.empty());
    const int Width = 96, Height = 72;
    const std::string Raw = Dir + "/frames.rgb";
    ASSERT_EQ(Capture("--size 96x72 --seconds 1 - > " + Raw), 0);
    const std::vector<uint8_t> Frames = ReadAll(Raw);
    const size_t FrameBytes = static_cast<size_t>(Width) * Height * 3;
    ASSERT_EQ(Frames.size(), 60 * FrameBytes);

    StartProgram(Width, Height);
    struct Case {
        int Frame;
        int32_t Time;
    } const Cases[] = {{0, 0}, {1, 17}, {2, 33}, {3, 50}, {29, 483}, {59, 983}};
    for (const Case& C : Cases) {
        SCOPED_TRACE("frame " + std::to_string(C.Frame));
        const FrameImage Frame = DrawAt(C.Time);
        std::vector<uint8_t> Rgb(FrameBytes);
        for (int Y = 0; Y < Height; Y++) {
            for (int X = 0; X < Width; X++) {
                const uint8_t* From = Frame.At(X, Height - 1 - Y);
                for (int K = 0; K < 3; K++) Rgb[(static_cast<size_t>(Y) * Width + X) * 3 + K] = From[K];
            }
        }
        EXPECT_TRUE(std::equal(Rgb.begin(), Rgb.end(), Frames.begin() + static_cast<long>(C.Frame * FrameBytes)))
            << "frame " << C.Frame << " is not the program's frame at " << C.Time << " ms";
        // The neighbouring millisecond draws another picture, so the
        // comparison does tell the times apart.
        const FrameImage Off = DrawAt(C.Time + 40);
        EXPECT_NE(Off.Rgba, Frame.Rgba);
    }
    std::system(("rm -rf " + Dir).c_str());
}

}  // namespace
