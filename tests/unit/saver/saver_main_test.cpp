// The screensaver's entry: pictures beside the program, the settings box,
// one run at a time, a preview that follows and outlives nothing of its parent.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/shared_state.h"
#include "iso/lattice.h"
#include "iso/polygonizer.h"
#include "render/render_state.h"
#include "tests/support/gl_recorder.h"

#include "saver/saver_main.h"
#include "saver/saver_window.h"
#include "tests/unit/saver/saver_fixture.h"

namespace {

// The options are the defaults, unpaced: these tests count on each pass drawing.
SaverArgs Args(SaverMode Mode, HWND Window = nullptr)
{
    SaverArgs Result = {Mode, Window, false, DefaultSaverOptions(), false, false, ""};
    // A zero period turns off both the sleeping and the wait for the display; the paced tests put
    // their own period in after this call.
    Result.Options.FramePeriod = 0;
    return Result;
}

TEST_F(SaverTest, PicturesAreLookedForBesideTheProgram)
{
    FakeWin32::SetModuleFileName("C:\\Windows\\System32\\glimmerax.scr");
    EXPECT_EQ(SaverMain(Args(SaverSettings)), 0);
    EXPECT_EQ(FakeWin32::CurrentDirectory(), "C:\\Windows\\System32\\");
}

TEST_F(SaverTest, SettingsShowTheDialogOwnedByTheGivenWindow)
{
    HWND Owner = reinterpret_cast<HWND>(static_cast<uintptr_t>(1234));
    // Giving a window a size is what makes it exist in the fake; without this line the owner would
    // be taken for gone and the dialog would get NULL. 1234 shows up in the log as 0x4d2.
    FakeWin32::SetClientSize(Owner, 400, 300);
    EXPECT_EQ(SaverMain(Args(SaverSettings, Owner)), 0);
    EXPECT_TRUE(FakeWin32::Boxes().empty());
    EXPECT_EQ(FakeWin32::CallsNamed({"DialogBoxParamA"}), std::vector<std::string>{"DialogBoxParamA(2003, 0x4d2)"});
    EXPECT_TRUE(FakeWin32::CallsNamed({"CreateWindowExA"}).empty());
}

TEST_F(SaverTest, SettingsThatCannotBeShownSaySo)
{
    FakeWin32::FailCall("DialogBoxParamA");
    EXPECT_EQ(SaverMain(Args(SaverSettings)), 0);
    ASSERT_EQ(FakeWin32::Boxes().size(), 1u);
    EXPECT_EQ(FakeWin32::Boxes()[0].Text, "The settings dialog could not be shown.");
    EXPECT_EQ(FakeWin32::Boxes()[0].Caption, "Glimmerax");
}

TEST_F(SaverTest, SettingsOwnedByAWindowThatIsGoneHaveNoOwner)
{
    // SetUp leaves Parent without a size, so it is a handle to no window. The settings still open,
    // only without an owner.
    EXPECT_EQ(SaverMain(Args(SaverSettings, FakeWin32::Parent)), 0);
    EXPECT_EQ(FakeWin32::CallsNamed({"DialogBoxParamA"}), std::vector<std::string>{"DialogBoxParamA(2003, NULL)"});
}

TEST_F(SaverTest, MissingPictureIsABoxInSettingsAndQuietOtherwise)
{
    FakeWin32::RemoveFile("background.bmp");
    EXPECT_EQ(SaverMain(Args(SaverSettings)), 0);
    ASSERT_EQ(FakeWin32::Boxes().size(), 1u);
    EXPECT_NE(FakeWin32::Boxes()[0].Text.find("background.bmp"), std::string::npos);

    for (SaverMode Mode : {SaverRun, SaverPreview}) {
        // SetUp is called by hand to give each mode a fresh fake, and has to come first: it puts
        // chrome.bmp back, which the next line takes away again.
        SetUp();
        FakeWin32::RemoveFile("chrome.bmp");
        FakeWin32::SetClientSize(FakeWin32::Parent, 200, 150);
        EXPECT_EQ(SaverMain(Args(Mode, FakeWin32::Parent)), 0);
        EXPECT_TRUE(FakeWin32::Boxes().empty());
        EXPECT_TRUE(FakeWin32::CallsNamed({"CreateWindowExA", "ExitProcess"}).empty());
    }
}

TEST_F(SaverTest, ASecondRunEndsAtOnce)
{
    FakeWin32::SetMutexTaken(true);
    EXPECT_EQ(SaverMain(Args(SaverRun)), 0);
    EXPECT_EQ(FakeWin32::CallsNamed({"CreateMutexA"}), std::vector<std::string>{"CreateMutexA(Glimmerax screensaver)"});
    // The mutex is asked for before a window is made or the cursor hidden, so a second run has
    // nothing to undo.
    EXPECT_TRUE(FakeWin32::CallsNamed({"CreateWindowExA", "ShowCursor"}).empty());
}

TEST_F(SaverTest, ARunEndsOnAKeyAndGivesTheCursorBack)
{
    FakeWin32::OnSwapBuffers([](int Frame) {
        // Frames count from 1. The key is queued during the third swap and taken before a fourth
        // frame is drawn, which gives the three swaps expected below.
        if (Frame == 3) FakeWin32::QueueMessage(FakeWin32::Window, WM_KEYDOWN, 'Q', 1);
    });
    EXPECT_EQ(SaverMain(Args(SaverRun)), 0);
    EXPECT_EQ(FakeWin32::CallsNamed({"SwapBuffers"}).size(), 3u);
    // ShowCursor keeps a counter, so hiding must be matched by showing; 0 is the balanced count.
    EXPECT_EQ(FakeWin32::CursorDisplayCount(), 0);
    // The rendering context has to go first, while the window whose device context it was made on
    // still exists.
    EXPECT_EQ(FakeWin32::CallsNamed({"wglDeleteContext", "DestroyWindow"}),
              (std::vector<std::string>{"wglDeleteContext(RC)", "DestroyWindow(Window)"}));
}

TEST_F(SaverTest, PreviewFollowsItsParentAndEndsWithIt)
{
    FakeWin32::SetClientSize(FakeWin32::Parent, 200, 150);
    FakeWin32::OnSwapBuffers([](int Frame) {
        if (Frame == 2) FakeWin32::SetClientSize(FakeWin32::Parent, 320, 240);
        if (Frame == 5) FakeWin32::ForgetWindow(FakeWin32::Parent);
    });
    EXPECT_EQ(SaverMain(Args(SaverPreview, FakeWin32::Parent)), 0);
    // One move for the change at frame 2, although three more frames follow: the window is moved
    // when the parent's size differs, not on each pass. The parent vanishing in frame 5 ends the
    // loop before a sixth.
    EXPECT_EQ(FakeWin32::CallsNamed({"MoveWindow"}), std::vector<std::string>{"MoveWindow(Window, 0, 0, 320, 240)"});
    EXPECT_EQ(FakeWin32::CallsNamed({"SwapBuffers"}).size(), 5u);
    EXPECT_EQ(FakeWin32::CallsNamed({"DestroyWindow"}).size(), 1u);
}

TEST_F(SaverTest, PreviewOfAWindowThatIsNotThereDoesNothing)
{
    EXPECT_EQ(SaverMain(Args(SaverPreview, FakeWin32::Parent)), 0);
    EXPECT_TRUE(FakeWin32::CallsNamed({"RegisterClassA", "CreateWindowExA"}).empty());
}

TEST_F(SaverTest, RootPreviewDrawsOnTheDesktopWindow)
{
    FakeWin32::OnSwapBuffers([](int) { FakeWin32::QueueMessage(nullptr, WM_QUIT, 0, 0); });
    SaverArgs Root = Args(SaverPreview);
    // The window is null here, which would otherwise mean a parent that is not there; OnDesktop is
    // what sends the preview to the desktop window, whose size in the fake is 1024 by 768.
    Root.OnDesktop = true;
    Root.Options.ShowRate = true;
    EXPECT_EQ(SaverMain(Root), 0);
    std::vector<std::string> Created = FakeWin32::CallsNamed({"CreateWindowExA"});
    ASSERT_EQ(Created.size(), 1u);
    EXPECT_NE(Created[0].find(", 1024, 768, Desktop,"), std::string::npos) << Created[0];
}

TEST_F(SaverTest, IgnoredFormsAndUsageDoNothing)
{
    EXPECT_EQ(SaverMain(Args(SaverIgnored)), 0);
    // Usage ends with 2 so that a caller sees the refusal, while an ignored form counts as
    // success. Neither gets as far as a logged Win32 call.
    EXPECT_EQ(SaverMain(Args(SaverUsage)), 2);
    EXPECT_TRUE(FakeWin32::Calls().empty());
}

TEST_F(SaverTest, APreviewParentMustBeAChildWindow)
{
    struct ParentCase {
        const char* What;
        HWND Parent;
        LONG Style;
        bool Drawn;
    };
    // The last row has the child style and is still refused, so the style alone does not admit a
    // parent.
    const ParentCase Cases[] = {
        {"the settings dialog's child", FakeWin32::Parent, WS_CHILD, true},
        {"another program's top-level window", FakeWin32::Parent, WS_OVERLAPPEDWINDOW, false},
        {"the desktop's own window", FakeWin32::Desktop, WS_CHILD, false},
    };
    for (const ParentCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        SetUp();
        // Parent is given a size in each pass, so the top-level row is turned down for its style
        // and not for being absent.
        FakeWin32::SetClientSize(FakeWin32::Parent, 200, 150);
        FakeWin32::SetWindowStyle(Case.Parent, Case.Style);
        FakeWin32::OnSwapBuffers([](int) { FakeWin32::QueueMessage(nullptr, WM_QUIT, 0, 0); });
        SaverArgs Preview = Args(SaverPreview, Case.Parent);
        Preview.ParentMustBeChild = true;
        EXPECT_EQ(SaverMain(Preview), 0);
        EXPECT_EQ(FakeWin32::CallsNamed({"CreateWindowExA"}).size(), Case.Drawn ? 1u : 0u);
    }
}

TEST_F(SaverTest, AMissingWindowNamedByTheUserIsAnError)
{
    SaverArgs Named = Args(SaverPreview, FakeWin32::Parent);  // Parent has no size: not there
    // This flag alone decides between the two ends: with it, a message on stderr and 2; without
    // it, silence and 0. 0x50040 is the fake's value for Parent. In both cases no window is made.
    Named.MissingParentIsError = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaverMain(Named), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "glimmerax-saver: there is no window 0x50040\n");
    Named.MissingParentIsError = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaverMain(Named), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(FakeWin32::CallsNamed({"CreateWindowExA"}).empty());
}

TEST_F(SaverTest, HelpIsPrintedAndEndsWithZero)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(SaverMain(Args(SaverHelp)), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), SaverHelpText);
    EXPECT_TRUE(FakeWin32::Calls().empty());
}

TEST_F(SaverTest, PacedFramesSleepUntilTheyAreDue)
{
    // A 20 ms period. Frame 1 at 0 ms; at 5 ms the next is due in 15; at
    // 20 ms it is drawn; a frame that came late (at 70 ms, due at 40) is
    // drawn at once and the next is due a period after it, at 90, not 60.
    FakeWin32::ScriptTicks({0, 0, 5, 20, 70, 71, 90});
    FakeWin32::OnSwapBuffers([](int Frame) {
        if (Frame == 4) FakeWin32::QueueMessage(nullptr, WM_QUIT, 0, 0);
    });
    SaverArgs Run = Args(SaverRun);
    // 20000 microseconds are the 20 ms above. The two leading zeros cover the start and the first
    // frame; then 5 gives Sleep(15), 20 and 70 each draw, 71 gives Sleep(19) towards 90, and 90
    // draws the fourth and last.
    Run.Options.FramePeriod = 20000;
    EXPECT_EQ(SaverMain(Run), 0);
    EXPECT_EQ(FakeWin32::CallsNamed({"Sleep", "SwapBuffers"}),
              (std::vector<std::string>{"SwapBuffers(DC)", "Sleep(15)", "SwapBuffers(DC)", "SwapBuffers(DC)",
                                        "Sleep(19)", "SwapBuffers(DC)"}));
    // A paced run waits for the display as well, on top of its own sleeping; an unpaced one asks
    // for interval 0.
    EXPECT_EQ(FakeWin32::CallsNamed({"wglSwapIntervalEXT"}), std::vector<std::string>{"wglSwapIntervalEXT(1)"});
}

TEST_F(SaverTest, UnpacedFramesNeverSleepAndDoNotWaitForTheDisplay)
{
    FakeWin32::OnSwapBuffers([](int Frame) {
        if (Frame == 5) FakeWin32::QueueMessage(nullptr, WM_QUIT, 0, 0);
    });
    EXPECT_EQ(SaverMain(Args(SaverRun)), 0);
    EXPECT_EQ(FakeWin32::CallsNamed({"SwapBuffers"}).size(), 5u);
    EXPECT_TRUE(FakeWin32::CallsNamed({"Sleep"}).empty());
    EXPECT_EQ(FakeWin32::CallsNamed({"wglSwapIntervalEXT"}), std::vector<std::string>{"wglSwapIntervalEXT(0)"});
}

TEST_F(SaverTest, ADriverWithoutSwapControlIsPacedBySleepAlone)
{
    FakeWin32::SetSwapControlMissing(true);
    // At 10 ms the frame due at 16.667 is 6.667 ms away, and the sleep is rounded up to 7. Six
    // would wake the loop at 16, before the frame is due.
    FakeWin32::ScriptTicks({0, 0, 10, 17});
    FakeWin32::OnSwapBuffers([](int Frame) {
        if (Frame == 2) FakeWin32::QueueMessage(nullptr, WM_QUIT, 0, 0);
    });
    SaverArgs Run = Args(SaverRun);
    Run.Options.FramePeriod = 16667;
    EXPECT_EQ(SaverMain(Run), 0);
    EXPECT_EQ(FakeWin32::CallsNamed({"Sleep", "SwapBuffers"}),
              (std::vector<std::string>{"SwapBuffers(DC)", "Sleep(7)", "SwapBuffers(DC)"}));
}

TEST_F(SaverTest, TheRunDrawsTheChosenLookAndResolution)
{
    FakeWin32::OnSwapBuffers([](int) { FakeWin32::QueueMessage(nullptr, WM_QUIT, 0, 0); });
    SaverArgs Run = Args(SaverRun);
    Run.Options.Look = LookWireframe;
    Run.Options.Resolution = 12;
    // SetUp turned the recorder off, so logging has to be switched on before the run.
    GlRecorder::Reset(GlRecorderMode::Log);
    EXPECT_EQ(SaverMain(Run), 0);
    EXPECT_TRUE(Wireframe);
    EXPECT_EQ(GridSize, 12);
    // The outlines are set before the first frame is drawn.
    std::vector<std::string> Stream = GlRecorder::CallsAsText();
    auto Line = std::find(Stream.begin(), Stream.end(), "glPolygonMode(GL_FRONT, GL_LINE)");
    auto Clear = std::find(Stream.begin(), Stream.end(), "glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)");
    ASSERT_NE(Line, Stream.end());
    EXPECT_LT(Line - Stream.begin(), Clear - Stream.begin());
}

// However long the period, the loop looks at its queue every 20 ms at
// most: input, or the WM_QUIT a signal posts, is taken within that.
TEST_F(SaverTest, ALongPeriodIsSleptInShortNaps)
{
    FakeWin32::ScriptTicks({0, 0, 1, 21, 41, 61, 81, 101});
    int Naps = 0;
    SaverArgs Run = Args(SaverRun);
    // A second between frames: at tick 1 there are 999 ms left, which are cut to a nap of 20. Each
    // of the next ticks is 20 later, so the four naps at 1, 21, 41 and 61 come long before a
    // second frame is due.
    Run.Options.FramePeriod = 1000000;
    FakeWin32::OnSwapBuffers([](int) {});
    // The fourth nap's wake finds the quit, as after SIGTERM.
    FakeWin32::OnSleep([&Naps](DWORD) {
        if (++Naps == 4) FakeWin32::QueueMessage(nullptr, WM_QUIT, 0, 0);
    });
    EXPECT_EQ(SaverMain(Run), 0);
    EXPECT_EQ(FakeWin32::CallsNamed({"Sleep", "SwapBuffers"}),
              (std::vector<std::string>{"SwapBuffers(DC)", "Sleep(20)", "Sleep(20)", "Sleep(20)", "Sleep(20)"}));
}

TEST_F(SaverTest, AWindowThatCannotBeMadeFailsWithTwo)
{
    // The steps are taken in the order a window comes to be: class, window, rendering context. A
    // failure at each has to reach the exit code, as 2.
    for (const char* Step : {"RegisterClassA", "CreateWindowExA", "wglCreateContext"}) {
        SCOPED_TRACE(Step);
        for (SaverMode Mode : {SaverRun, SaverWindowed}) {
            SetUp();
            FakeWin32::FailCall(Step);
            EXPECT_EQ(SaverMain(Args(Mode)), 2);
        }
        // A preview whose parent is there fails the same way.
        SetUp();
        FakeWin32::SetClientSize(FakeWin32::Parent, 200, 150);
        FakeWin32::FailCall(Step);
        EXPECT_EQ(SaverMain(Args(SaverPreview, FakeWin32::Parent)), 2);
    }
}

TEST_F(SaverTest, TheRunOpensWhereItIsPinnedAndRunsAtItsSpeed)
{
    // Frames at 0 and 100 ms; at twice the speed the line is 200 ms on,
    // eased halfway as the program's clock is, from the opening.
    FakeWin32::ScriptTicks({0, 0, 100});
    std::vector<int32_t> Seen;
    FakeWin32::OnSwapBuffers([&Seen](int Frame) {
        Seen.push_back(ElapsedTime);
        if (Frame == 2) FakeWin32::QueueMessage(nullptr, WM_QUIT, 0, 0);
    });
    SaverArgs Run = Args(SaverRun);
    Run.Options.SameOpening = true;
    Run.Options.OpeningTime = 600000;
    Run.Options.Speed = 2.0;
    EXPECT_EQ(SaverMain(Run), 0);
    // The first frame is at the opening itself, 600000. At the second, 100 ms times 2.0 is 200 ms
    // of line, half of which is taken: 600100.
    EXPECT_EQ(Seen, (std::vector<int32_t>{600000, 600100}));
    EXPECT_TRUE(FakeWin32::CallsNamed({"GetSystemTimeAsFileTime"}).empty());
}

TEST_F(SaverTest, AnUnpinnedRunOpensAtAPointOfTheSystemTime)
{
    std::vector<int32_t> Openings;
    // The two times are 10000000 units of 100 ns apart, which is one second.
    for (uint64_t Time : {133500000000000000ull, 133500000010000000ull}) {
        SetUp();
        FakeWin32::SetSystemTime(Time);
        FakeWin32::OnSwapBuffers([&Openings](int) {
            Openings.push_back(ElapsedTime);
            FakeWin32::QueueMessage(nullptr, WM_QUIT, 0, 0);
        });
        EXPECT_EQ(SaverMain(Args(SaverRun)), 0);
    }
    ASSERT_EQ(Openings.size(), 2u);
    EXPECT_NE(Openings[0], Openings[1]) << "runs a second apart open apart";
}

TEST_F(SaverTest, TheRateShownCountsTheFramesTriangles)
{
    FakeWin32::ScriptTicks({0, 0, 0});
    int32_t Triangles = -1;
    FakeWin32::OnSwapBuffers([&Triangles](int) {
        Triangles = TriangleCount;
        FakeWin32::QueueMessage(nullptr, WM_QUIT, 0, 0);
    });
    SaverArgs Run = Args(SaverRun);
    Run.Options.ShowRate = true;
    // A stale count put in on purpose: if the run only added to it, the value read at the swap
    // would be above 12345 and the last check would fail.
    TriangleCount = 12345;
    EXPECT_EQ(SaverMain(Run), 0);
    EXPECT_GT(Triangles, 100) << "the blobs' triangles, from 0 each frame";
    EXPECT_LT(Triangles, 12345);
}

}  // namespace
