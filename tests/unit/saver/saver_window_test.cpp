// The screensaver's window: where it goes in each mode, and the rules that
// end a run.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "render/render_state.h"
#include "tests/support/gl_recorder.h"

#include "saver/saver_window.h"
#include "tests/unit/saver/saver_fixture.h"

namespace {

using FakeWin32::Calls;

// The window must take the virtual screen's origin as well as its size: from -1280, -200 a size of
// 2560 x 1224 reaches to 1280, 1024, while a window placed at 0, 0 would leave the left monitor
// uncovered.
TEST_F(SaverTest, RunCoversTheVirtualScreenOfTwoMonitors)
{
    // A second monitor left of the primary one: the virtual screen starts left of 0.
    FakeWin32::SetVirtualScreen(-1280, -200, 2560, 1224);
    ASSERT_TRUE(CreateSaverWindow(SaverRun, nullptr, 1, TestPictures()));
    EXPECT_EQ(FakeWin32::CallsNamed({"CreateWindowExA"}),
              std::vector<std::string>{"CreateWindowExA(0x88, GlimmeraxSaver, Glimmerax, 0x86000000, -1280, -200, "
                                       "2560, 1224, NULL, NULL, Instance, NULL)"});
    EXPECT_TRUE(FakeWin32::CallsNamed({"ChangeDisplaySettingsA"}).empty()) << "no mode change";
    // ShowCursor keeps a count and the cursor is visible while it is 0 or more, so -1 means hidden
    // by exactly one call. Destroying the window must give that one back, or the cursor would stay
    // hidden.
    EXPECT_EQ(FakeWin32::CursorDisplayCount(), -1);
    EXPECT_EQ(FakeWin32::CallsNamed({"SetForegroundWindow", "SetFocus"}).size(), 2u);
    DestroySaverWindow();
    EXPECT_EQ(FakeWin32::CursorDisplayCount(), 0);
    EXPECT_EQ(FakeWin32::CallsNamed({"UnregisterClassA"}), std::vector<std::string>{"UnregisterClassA(GlimmeraxSaver, Instance)"});
}

TEST_F(SaverTest, PreviewIsAChildAtTheParentsClientSize)
{
    FakeWin32::SetClientSize(FakeWin32::Parent, 152, 112);
    ASSERT_TRUE(CreateSaverWindow(SaverPreview, FakeWin32::Parent, 1, TestPictures()));
    // A child's position is relative to its parent, hence 0, 0, and the size is the client size
    // set above.
    EXPECT_EQ(FakeWin32::CallsNamed({"CreateWindowExA"}),
              std::vector<std::string>{"CreateWindowExA(0x4, GlimmeraxSaver, Glimmerax, 0x46000000, 0, 0, 152, 112, "
                                       "Parent, NULL, Instance, NULL)"});
    // A preview lives inside another program's window, so it must not take the focus or hide the
    // cursor there.
    EXPECT_TRUE(FakeWin32::CallsNamed({"SetForegroundWindow", "SetFocus", "ShowCursor"}).empty());
}

TEST_F(SaverTest, PreviewWithoutItsParentMakesNoWindow)
{
    // The other preview tests set the parent's client size first; here that is left out, and
    // creation has to give up before it makes a window.
    EXPECT_FALSE(CreateSaverWindow(SaverPreview, FakeWin32::Parent, 1, TestPictures()));
    EXPECT_TRUE(FakeWin32::CallsNamed({"CreateWindowExA"}).empty());
    // Passes either when the class was never registered or when it was registered and then
    // released; what it rules out is a class left behind.
    EXPECT_FALSE(FakeWin32::ClassRegistered() && FakeWin32::CallsNamed({"UnregisterClassA"}).empty());
}

TEST_F(SaverTest, AFailedStepReleasesQuietly)
{
    // The context comes after the class, the window and its device context, so those three exist
    // when this step fails and have to be undone in reverse order.
    FakeWin32::FailCall("wglCreateContext");
    EXPECT_FALSE(CreateSaverWindow(SaverRun, nullptr, 1, TestPictures()));
    EXPECT_TRUE(FakeWin32::Boxes().empty());
    EXPECT_EQ(FakeWin32::CallsNamed({"ReleaseDC", "DestroyWindow", "UnregisterClassA"}),
              (std::vector<std::string>{"ReleaseDC(Window, DC)", "DestroyWindow(Window)",
                                        "UnregisterClassA(GlimmeraxSaver, Instance)"}));
    // The count must be level after a failure too, whether the cursor was never hidden or was
    // shown again.
    EXPECT_EQ(FakeWin32::CursorDisplayCount(), 0);
}

// One message, in the form SaverWindowProc takes it.
struct Input {
    UINT Message;
    WPARAM wParam;
    LPARAM lParam;
};

// Inputs are sent in order to one fresh window, so a case can build up state, such as the first
// mouse place or having been active.
struct ExitCase {
    const char* Name;
    std::vector<Input> Inputs;
    bool Ends;  // in a run; a preview never ends on input
};

TEST_F(SaverTest, ExitRules)
{
    // The slack is 4 on each axis, taken separately: 500,400 to 504,396 stays, though it is over 5
    // in a straight line, and 505,400 ends the run. It is measured from the first place and not
    // the last one: 503 to 497 is a step of 6 but only 3 from 500. Losing activation counts only
    // after having been active.
    const ExitCase Cases[] = {
        {"the first move only marks the place", {{WM_MOUSEMOVE, 0, MousePosition(500, 400)}}, false},
        {"a small move", {{WM_MOUSEMOVE, 0, MousePosition(500, 400)}, {WM_MOUSEMOVE, 0, MousePosition(504, 396)}}, false},
        {"small moves add up to nothing while near the first place",
         {{WM_MOUSEMOVE, 0, MousePosition(500, 400)}, {WM_MOUSEMOVE, 0, MousePosition(503, 400)},
          {WM_MOUSEMOVE, 0, MousePosition(497, 403)}, {WM_MOUSEMOVE, 0, MousePosition(500, 404)}}, false},
        {"a move beyond the slack", {{WM_MOUSEMOVE, 0, MousePosition(500, 400)}, {WM_MOUSEMOVE, 0, MousePosition(505, 400)}}, true},
        {"a move up beyond the slack", {{WM_MOUSEMOVE, 0, MousePosition(500, 400)}, {WM_MOUSEMOVE, 0, MousePosition(500, 395)}}, true},
        {"negative positions (a monitor left of the primary)",
         {{WM_MOUSEMOVE, 0, MousePosition(-3, -2)}, {WM_MOUSEMOVE, 0, MousePosition(-9, -2)}}, true},
        {"a key", {{WM_KEYDOWN, 'A', 1}}, true},
        {"a system key", {{WM_SYSKEYDOWN, 0x12, 1}}, true},
        {"a left click", {{WM_LBUTTONDOWN, 1, MousePosition(5, 5)}}, true},
        {"a right click", {{WM_RBUTTONDOWN, 2, MousePosition(5, 5)}}, true},
        {"a middle click", {{WM_MBUTTONDOWN, 16, MousePosition(5, 5)}}, true},
        {"losing activation", {{WM_ACTIVATE, 1, 0}, {WM_ACTIVATE, WA_INACTIVE, 0}}, true},
        {"the application losing activation", {{WM_ACTIVATEAPP, TRUE, 0}, {WM_ACTIVATEAPP, FALSE, 0}}, true},
        {"inactive before it was ever active", {{WM_ACTIVATE, WA_INACTIVE, 0}}, false},
        {"the system asking for the screensaver", {{WM_SYSCOMMAND, SC_SCREENSAVE, 0}}, false},
        {"a timer tick", {{WM_TIMER, 1, 0}}, false},
        {"a key going up", {{WM_KEYUP, 'A', 0}}, false},
    };
    for (SaverMode Mode : {SaverRun, SaverWindowed, SaverPreview}) {
        for (const ExitCase& Case : Cases) {
            SCOPED_TRACE(std::string(Case.Name) + ", mode " + std::to_string(Mode));
            // A fresh state for each pair of mode and case, so that a quit asked for by one is not
            // counted in the next.
            SetUp();
            FakeWin32::SetClientSize(FakeWin32::Parent, 200, 150);
            ASSERT_TRUE(CreateSaverWindow(Mode, FakeWin32::Parent, 1, TestPictures()));
            // The window procedure is called directly, with no message loop, so each message has
            // been handled in full when the quit requests are counted.
            for (const Input& In : Case.Inputs) SaverWindowProc(SaverWindow, In.Message, In.wParam, In.lParam);
            // Exactly one request in the modes that end. The condition groups as (Ends and not a
            // preview) ? 1 : 0.
            EXPECT_EQ(QuitRequests(), Case.Ends && Mode != SaverPreview ? 1 : 0);
            DestroySaverWindow();
        }
    }
}

TEST_F(SaverTest, SwallowsTheScreensaverRequestAndPassesOtherCommands)
{
    ASSERT_TRUE(CreateSaverWindow(SaverRun, nullptr, 1, TestPictures()));
    EXPECT_EQ(SaverWindowProc(SaverWindow, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    // Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so the command has to be
    // compared with those bits masked off; a plain comparison would miss this one.
    EXPECT_EQ(SaverWindowProc(SaverWindow, WM_SYSCOMMAND, SC_SCREENSAVE | 2, 0), 0);
    EXPECT_TRUE(FakeWin32::CallsNamed({"DefWindowProcA"}).empty());
    // Other commands must still reach DefWindowProcA, or closing from the system menu would do
    // nothing.
    SaverWindowProc(SaverWindow, WM_SYSCOMMAND, 0xF060, 0);  // SC_CLOSE
    EXPECT_EQ(FakeWin32::CallsNamed({"DefWindowProcA"}).size(), 1u);
}

TEST_F(SaverTest, TheWindowGoingEndsEveryMode)
{
    for (SaverMode Mode : {SaverRun, SaverWindowed, SaverPreview}) {
        SetUp();
        FakeWin32::SetClientSize(FakeWin32::Parent, 200, 150);
        ASSERT_TRUE(CreateSaverWindow(Mode, FakeWin32::Parent, 1, TestPictures()));
        // A preview ignores input, so its window being destroyed is what has to end it; without
        // the quit request its message loop would outlive the window.
        SaverWindowProc(SaverWindow, WM_DESTROY, 0, 0);
        EXPECT_EQ(QuitRequests(), 1) << "mode " << Mode;
    }
}

// The vertical view angle SaverViewport gives a Width x Height window.
double ViewAngle(int Width, int Height)
{
    // Clears the log, so the first gluPerspective found below belongs to this call of
    // SaverViewport.
    GlRecorder::Reset(GlRecorderMode::Log);
    SaverViewport(Width, Height);
    for (const GlCall& Call : GlRecorder::Calls()) {
        if (Call.Op != GlOp::gluPerspective) continue;
        double Angle = 0;
        // The recorder keeps the argument as raw bits, so they are copied into a double; a numeric
        // conversion would give a different value.
        std::memcpy(&Angle, &Call.Args[0], sizeof Angle);
        return Angle;
    }
    // No perspective was recorded; -1 is not an angle a view can have.
    return -1;
}

TEST_F(SaverTest, TheViewReachesTheBackdropsSidesOnAnyAspect)
{
    const double Pi = 3.14159265358979323846;
    // 1000 x 690 lies just past the limit: at 45 degrees its half width would be about 1.5008,
    // over the 1.5 allowed. 1000 x 1 is the extreme, and 600 x 800 is taller than wide.
    struct { int Width, Height; } Sizes[] = {{800, 600}, {1024, 768}, {1280, 1024}, {600, 800}, {152, 112},
                                             {1920, 1080}, {2560, 1080}, {3840, 1080}, {1000, 690}, {1000, 1}};
    for (const auto& Size : Sizes) {
        SCOPED_TRACE(std::to_string(Size.Width) + " x " + std::to_string(Size.Height));
        const double Angle = ViewAngle(Size.Width, Size.Height);
        const double Aspect = static_cast<double>(Size.Width) / Size.Height;
        // Half the width seen at distance 2.5. For 800 x 600 at 45 degrees, tan 22.5 is about
        // 0.414, which gives 1.04 high and 1.38 wide, so it fits. For 1920 x 1080 the same angle
        // would give 1.84, so it has to drop to about 37.3 degrees.
        const double HalfWidth = Aspect * std::tan(Angle / 2 * Pi / 180) * 2.5;
        const double HalfHeight = std::tan(Angle / 2 * Pi / 180) * 2.5;
        EXPECT_LE(HalfWidth, 1.5) << "the backdrop's left and right edges are in view";
        EXPECT_LE(HalfHeight, 1.1) << "its top and bottom too";
        EXPECT_LE(Angle, 45.0);
        // Compared exactly: up to 4:3 the angle must be the untouched 45 and not a computed value
        // close to it.
        if (Aspect <= 4.0 / 3.0) {
            EXPECT_EQ(Angle, 45.0) << "the program's own view where it fits";
        }
    }
}

TEST_F(SaverTest, WhereTheProgramsViewFitsTheStreamIsTheProgramsOwn)
{
    // Both logs start empty, so the two streams can be compared call by call, arguments included.
    // 1024 x 768 is 4:3, where the view needs no narrowing.
    GlRecorder::Reset(GlRecorderMode::Log);
    ResizeViewport(1024, 768);
    const std::vector<std::string> Program = GlRecorder::CallsAsText();
    GlRecorder::Reset(GlRecorderMode::Log);
    SaverViewport(1024, 768);
    EXPECT_EQ(GlRecorder::CallsAsText(), Program);
}

TEST_F(SaverTest, ARunFollowsTheScreenWhenTheDisplayChanges)
{
    ASSERT_TRUE(CreateSaverWindow(SaverRun, nullptr, 1, TestPictures()));
    // Changed after the window was made, so the move below can only come from asking for the
    // screen's size again.
    FakeWin32::SetVirtualScreen(-200, 0, 1224, 768);
    GlRecorder::Reset(GlRecorderMode::Log);
    // The message carries 1024 x 768, width in the low word and height in the high one, but the
    // window must go by the virtual screen, which is 1224 wide and starts at -200.
    SaverWindowProc(FakeWin32::Window, WM_DISPLAYCHANGE, 32, (768 << 16) | 1024);
    EXPECT_EQ(FakeWin32::CallsNamed({"MoveWindow"}), std::vector<std::string>{"MoveWindow(Window, -200, 0, 1224, 768)"});
    // A display change is not user input, so the run goes on.
    EXPECT_EQ(QuitRequests(), 0);
    DestroySaverWindow();

    // Starts the preview half with an empty call log; the MoveWindow call of the run above would
    // otherwise still be found.
    SetUp();
    FakeWin32::SetClientSize(FakeWin32::Parent, 200, 150);
    ASSERT_TRUE(CreateSaverWindow(SaverPreview, FakeWin32::Parent, 1, TestPictures()));
    SaverWindowProc(FakeWin32::Window, WM_DISPLAYCHANGE, 32, (768 << 16) | 1024);
    EXPECT_TRUE(FakeWin32::CallsNamed({"MoveWindow"}).empty()) << "a preview follows its parent, not the screen";
    DestroySaverWindow();
}

}  // namespace
