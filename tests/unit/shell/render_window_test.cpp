/*
 * Makes, tears down and drives the program's window over a fake Win32 and a recorder of OpenGL
 * calls, then compares the logged calls with expected text, order included. Creation failures are
 * checked as one sequence: the calls up to the failing one, the releases, then the message box.
 * The later tests call the window procedure directly and look at its answer, the key table, the
 * frame count and the title. The fakes and the program's globals are shared, so a test that
 * repeats a scenario resets them between passes, and faults are planted after the reset.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/shared_state.h"
#include "iso/lattice.h"
#include "render/render_state.h"
#include "shell/render_window.h"
#include "tests/support/gl_recorder.h"
#include "tests/unit/shell/shell_fixture.h"

using Calls = std::vector<std::string>;

namespace {

// The filter for tests in which creation succeeds: the renderer's set-up then reads its pictures
// through CreateFileA, which would otherwise stand among the window calls. Failure tests compare
// the whole log instead, as the renderer doesn't run there.
const Calls WindowNames = {
    "GetModuleHandleA", "LoadCursorA", "RegisterClassA", "UnregisterClassA", "ChangeDisplaySettingsA", "ShowCursor",
    "CreateWindowExA", "DestroyWindow", "GetDC", "ReleaseDC", "ChoosePixelFormat", "SetPixelFormat",
    "wglCreateContext", "wglMakeCurrent", "wglDeleteContext", "SetTimer", "ShowWindow", "SetForegroundWindow",
    "SetFocus", "SetWindowTextA", "MessageBoxA", "DefWindowProcA", "PostQuitMessage"};

// Puts the parts one after another in the order given. An empty part adds nothing, which the row
// without a teardown relies on.
Calls Join(std::initializer_list<Calls> Parts)
{
    Calls All;
    for (const Calls& Part : Parts) All.insert(All.end(), Part.begin(), Part.end());
    return All;
}

// The start of a successful windowed creation. A failing call is logged as well, so it is part of
// the count. Count must not exceed the full list, because resize would then pad it with empty
// strings.
Calls FirstCalls(size_t Count)
{
    Calls All = WindowedCreationCalls();
    All.resize(Count);
    return All;
}

// The log entry of a box, with the caption, a colon and then the text.
std::string ErrorBox(const std::string& Text) { return "MessageBoxA(Error: " + Text + ")"; }

}  // namespace

using RenderWindowTest = ShellTest;

TEST_F(RenderWindowTest, WindowedCreationMakesEveryStepInOrderAndRunsTheRenderer)
{
    ASSERT_TRUE(CreateRenderWindow(800, 600, false, 32));

    EXPECT_EQ(FakeWin32::CallsNamed(WindowNames),
              Join({WindowedCreationCalls(),
                    {"SetTimer(Window, 1, 500, NULL)", "ShowWindow(Window, 5)", "SetForegroundWindow(Window)",
                     "SetFocus(Window)"}}));
    EXPECT_TRUE(FakeWin32::Boxes().empty());
    // The three handles are left in globals because the teardown takes no handles as arguments and
    // finds them there.
    EXPECT_EQ(WindowHandle, FakeWin32::Window);
    EXPECT_EQ(DeviceContext, FakeWin32::DC);
    EXPECT_EQ(RenderContext, FakeWin32::RC);
    EXPECT_EQ(FakeWin32::WindowTitle(), "Glimmerax by Tessevan");

    // The projection is fitted to the requested outer size, then the
    // renderer's one-time set-up follows and reads both pictures in order.
    Calls Gl = GlRecorder::CallsAsText();
    // An ASSERT, because the next lines index the list.
    ASSERT_GE(Gl.size(), 2u);
    EXPECT_EQ(Gl[0], "glViewport(0, 0, 800, 600)");
    EXPECT_EQ(Gl[1], "glMatrixMode(GL_PROJECTION)");
    EXPECT_EQ(FakeWin32::CallsNamed({"CreateFileA"}), (Calls{"CreateFileA(chrome.bmp)", "CreateFileA(background.bmp)"}));
    // The grid size and the mapping are the values the renderer's set-up leaves, which shows that
    // it ran to completion.
    EXPECT_EQ(GridSize, 25);
    EXPECT_TRUE(EnvironmentMapping);
}

TEST_F(RenderWindowTest, ClassPixelFormatAndWindowRecordsCarryTheirValues)
{
    // A depth of 0x1218 is 4632, which doesn't fit the one-byte colour field, so the test can tell
    // a cut-off value from one that is clamped or rejected.
    ASSERT_TRUE(CreateRenderWindow(640, 480, false, 0x1218));

    const WNDCLASSA& Class = FakeWin32::RegisteredClass();
    EXPECT_EQ(Class.style, 0x23u);
    // The same procedure that the message tests below call directly.
    EXPECT_EQ(Class.lpfnWndProc, &WindowProc);
    EXPECT_EQ(Class.cbClsExtra, 0);
    EXPECT_EQ(Class.cbWndExtra, 0);
    EXPECT_EQ(Class.hInstance, FakeWin32::Instance);
    EXPECT_EQ(Class.hIcon, nullptr);
    EXPECT_EQ(Class.hCursor, FakeWin32::Cursor);
    EXPECT_EQ(Class.hbrBackground, nullptr);
    EXPECT_EQ(Class.lpszMenuName, nullptr);
    EXPECT_STREQ(Class.lpszClassName, "OpenGL");

    // Every field of the request is set: compare against a record built
    // from zero, so a stray byte anywhere shows.
    PIXELFORMATDESCRIPTOR Expected;
    std::memset(&Expected, 0, sizeof Expected);
    Expected.nSize = 40;
    Expected.nVersion = 1;
    Expected.dwFlags = 0x25;
    Expected.cColorBits = 0x18;  // the low 8 bits of the depth asked for
    Expected.cDepthBits = 16;
    EXPECT_EQ(std::memcmp(&FakeWin32::ChosenFormatRequest(), &Expected, sizeof Expected), 0);
    // The format is set with the very record it was chosen with, not one filled in anew.
    EXPECT_EQ(std::memcmp(&FakeWin32::SetFormatRequest(), &Expected, sizeof Expected), 0);

    EXPECT_EQ(FakeWin32::CallsNamed({"CreateWindowExA"}),
              (Calls{"CreateWindowExA(0x40100, OpenGL, Glimmerax by Tessevan, 0x6cf0000, 0, 0, 640, 480, NULL, NULL, "
                     "Instance, NULL)"}));
    // The viewport follows the size passed in; a fixed 800 x 600 would pass the test above but not
    // this one.
    EXPECT_EQ(GlRecorder::CallsAsText()[0], "glViewport(0, 0, 640, 480)");
}

// One creation step made to fail, with what must follow it. A new step in the creation order
// shifts CallsBefore in all the rows after it.
struct CreationFailure {
    const char* Function;
    // Which call of that function fails, counted from 1.
    int Occurrence;
    size_t CallsBefore;  // creation calls up to and including the failing one
    // The release calls alone; the message box is added by the test.
    Calls Teardown;
    const char* Message;
};

// Joins the shared fixture with a parameter, so each row is a test of its own with a fresh SetUp
// and its own name.
class CreationFailureTest : public ShellTest, public ::testing::WithParamInterface<CreationFailure> {};

TEST_P(CreationFailureTest, ReleasesThenReportsThenFails)
{
    const CreationFailure& Case = GetParam();
    FakeWin32::FailCall(Case.Function, Case.Occurrence);

    EXPECT_FALSE(CreateRenderWindow(800, 600, false, 32));

    // Compares the unfiltered log, so an extra call anywhere fails. For GetDC that is 5 creation
    // calls, 4 releases and 1 box, 10 entries in all.
    EXPECT_EQ(FakeWin32::Calls(), Join({FirstCalls(Case.CallsBefore), Case.Teardown, {ErrorBox(Case.Message)}}));
    // Exactly one box, and an ASSERT because the next lines read the first.
    ASSERT_EQ(FakeWin32::Boxes().size(), 1u);
    EXPECT_EQ(FakeWin32::Boxes()[0].Caption, "Error");
    EXPECT_EQ(FakeWin32::Boxes()[0].Flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The box can have no owner, since the window has been destroyed or was never made by the time
    // it is shown.
    EXPECT_EQ(FakeWin32::Boxes()[0].Owner, nullptr);
    // The renderer never ran.
    EXPECT_TRUE(GlRecorder::Calls().empty());
}

// With no device context, ReleaseDC is skipped; the context steps run
// unguarded with whatever handles exist (null before they are made).
INSTANTIATE_TEST_SUITE_P(
    EachStep, CreationFailureTest,
    ::testing::Values(
        CreationFailure{"RegisterClassA", 1, 3, {}, "Failed to register the window class!"},
        CreationFailure{"CreateWindowExA",
                        1,
                        4,
                        {"wglMakeCurrent(NULL, NULL)", "wglDeleteContext(NULL)", "UnregisterClassA(OpenGL, Instance)"},
                        "Unable to create window!"},
        CreationFailure{"GetDC",
                        1,
                        5,
                        {"wglMakeCurrent(NULL, NULL)", "wglDeleteContext(NULL)", "DestroyWindow(Window)",
                         "UnregisterClassA(OpenGL, Instance)"},
                        "Unable to get a device context!"},
        CreationFailure{"ChoosePixelFormat",
                        1,
                        6,
                        {"wglMakeCurrent(DC, NULL)", "wglDeleteContext(NULL)", "ReleaseDC(Window, DC)",
                         "DestroyWindow(Window)", "UnregisterClassA(OpenGL, Instance)"},
                        "Unable to find a suitable pixel format"},
        CreationFailure{"SetPixelFormat",
                        1,
                        7,
                        {"wglMakeCurrent(DC, NULL)", "wglDeleteContext(NULL)", "ReleaseDC(Window, DC)",
                         "DestroyWindow(Window)", "UnregisterClassA(OpenGL, Instance)"},
                        "Unable to set the pixel format"},
        CreationFailure{"wglCreateContext",
                        1,
                        8,
                        {"wglMakeCurrent(DC, NULL)", "wglDeleteContext(NULL)", "ReleaseDC(Window, DC)",
                         "DestroyWindow(Window)", "UnregisterClassA(OpenGL, Instance)"},
                        "Unable to create an OpenGL rendering context"},
        CreationFailure{"wglMakeCurrent", 1, 9, FullTeardownCalls(), "Unable to activate OpenGL rendering context"}),
    [](const ::testing::TestParamInfo<CreationFailure>& Info) { return std::string(Info.param.Function); });

TEST_F(RenderWindowTest, TeardownFailuresDuringACreationFailureAreShownBeforeItsOwnMessage)
{
    // This failure starts the teardown, and the two below then strike inside it.
    FakeWin32::FailCall("GetDC");
    FakeWin32::FailCall("wglDeleteContext");
    FakeWin32::FailCall("UnregisterClassA");

    EXPECT_FALSE(CreateRenderWindow(800, 600, false, 32));

    // The releases run first and report in their own order, so the cause of the whole failure is
    // the last box the user sees.
    EXPECT_EQ(BoxTexts(), (Calls{"Error: Release of rendering context failed!", "Error: Unable to unregister window class!",
                                 "Error: Unable to get a device context!"}));
}

TEST_F(RenderWindowTest, FullScreenSwitchesTheModeAndHidesTheCursorBeforeTheWindow)
{
    ASSERT_TRUE(CreateRenderWindow(1024, 768, true, 16));

    // The mode is switched after the class is registered but before the window is made, so the
    // window is created at its size on the new screen.
    EXPECT_EQ(FakeWin32::CallsNamed(WindowNames),
              (Calls{"GetModuleHandleA(NULL)", "LoadCursorA(NULL, 32512)", "RegisterClassA(OpenGL)",
                     "ChangeDisplaySettingsA(1024x768x16, 4)", "ShowCursor(FALSE)",
                     "CreateWindowExA(0x40000, OpenGL, Glimmerax by Tessevan, 0x86000000, 0, 0, 1024, 768, NULL, NULL, "
                     "Instance, NULL)",
                     "GetDC(Window)", "ChoosePixelFormat(DC)", "SetPixelFormat(DC, 7)", "wglCreateContext(DC)",
                     "wglMakeCurrent(DC, RC)", "SetTimer(Window, 1, 500, NULL)", "ShowWindow(Window, 5)",
                     "SetForegroundWindow(Window)", "SetFocus(Window)"}));

    DEVMODEA Expected;
    // Zeroed as a whole because the records are compared byte by byte, including the members that
    // are not set here.
    std::memset(&Expected, 0, sizeof Expected);
    Expected.dmSize = 156;
    Expected.dmPelsWidth = 1024;
    Expected.dmPelsHeight = 768;
    Expected.dmBitsPerPel = 16;
    // The size and depth count only if dmFields marks them as in use, so this is checked along
    // with their values.
    Expected.dmFields = 0x001C0000;
    EXPECT_EQ(std::memcmp(&FakeWin32::RequestedDisplayMode(), &Expected, sizeof Expected), 0);
    EXPECT_EQ(FakeWin32::CursorDisplayCount(), -1);
    EXPECT_TRUE(FakeWin32::Boxes().empty());
}

TEST_F(RenderWindowTest, FailedFullScreenSwitchGoesOnWindowedAndLaterTeardownsStayWindowed)
{
    // Two faults: the first makes the switch fail, the second forces a teardown later on, to show
    // which mode it believes it is in.
    FakeWin32::FailCall("ChangeDisplaySettingsA");
    FakeWin32::FailCall("GetDC");

    EXPECT_FALSE(CreateRenderWindow(800, 600, true, 32));

    // After the box, creation goes on with the same CreateWindowExA call as a windowed start. The
    // cursor is never hidden, and the teardown restores neither mode nor cursor, as neither was
    // changed.
    EXPECT_EQ(FakeWin32::Calls(),
              (Calls{"GetModuleHandleA(NULL)", "LoadCursorA(NULL, 32512)", "RegisterClassA(OpenGL)",
                     "ChangeDisplaySettingsA(800x600x32, 4)", ErrorBox("Unable to switch to fullscreen!"),
                     WindowedCreationCalls()[3], "GetDC(Window)", "wglMakeCurrent(NULL, NULL)",
                     "wglDeleteContext(NULL)", "DestroyWindow(Window)", "UnregisterClassA(OpenGL, Instance)",
                     ErrorBox("Unable to get a device context!")}));
    EXPECT_EQ(FakeWin32::CursorDisplayCount(), 0);
}

TEST_F(RenderWindowTest, AnyOtherSwitchResultCountsAsFullScreenUpToTheTeardown)
{
    const LONG Results[] = {1 /* restart needed */, -2 /* bad mode */, -5 /* bad parameters */};
    for (LONG Result : Results) {
        SCOPED_TRACE(Result);
        SetUp();
        FakeWin32::SetDisplayChangeResult(Result);
        // Fails late on purpose: the teardown it causes shows whether the full-screen state was
        // still set.
        FakeWin32::FailCall("wglCreateContext");

        EXPECT_FALSE(CreateRenderWindow(800, 600, true, 32));

        // The mode and the cursor are each changed once and restored once, which leaves the cursor
        // count at zero below.
        EXPECT_EQ(FakeWin32::CallsNamed({"ChangeDisplaySettingsA", "ShowCursor", "CreateWindowExA", "MessageBoxA"}),
                  (Calls{"ChangeDisplaySettingsA(800x600x32, 4)", "ShowCursor(FALSE)",
                         "CreateWindowExA(0x40000, OpenGL, Glimmerax by Tessevan, 0x86000000, 0, 0, 800, 600, NULL, "
                         "NULL, Instance, NULL)",
                         "ChangeDisplaySettingsA(NULL, 0)", "ShowCursor(TRUE)",
                         ErrorBox("Unable to create an OpenGL rendering context")}));
        EXPECT_EQ(FakeWin32::CursorDisplayCount(), 0);
    }
}

TEST_F(RenderWindowTest, TeardownWithEveryReleaseSucceedingShowsNothing)
{
    ASSERT_TRUE(CreateRenderWindow(800, 600, false, 32));
    // Clears the log of the creation, so that only the teardown is compared. The handles stay,
    // being the program's globals and not the fake's.
    FakeWin32::Reset();

    DestroyRenderWindow(false);

    EXPECT_EQ(FakeWin32::Calls(), FullTeardownCalls());
}

TEST_F(RenderWindowTest, EachFailingReleaseIsReportedAndTheNextStepsStillRun)
{
    struct Release {
        const char* Function;
        const char* Message;
    };
    // In the order of the teardown: an index here is also the index of the same step in
    // FullTeardownCalls, so the rows can't be reordered on their own.
    const Release Releases[] = {
        {"wglMakeCurrent", "Release of DC and RC failed!"},
        {"wglDeleteContext", "Release of rendering context failed!"},
        {"ReleaseDC", "Release of device context failed!"},
        {"DestroyWindow", "Unable to destroy window!"},
        {"UnregisterClassA", "Unable to unregister window class!"},
    };
    for (size_t Failing = 0; Failing < 5; Failing++) {
        SCOPED_TRACE(Releases[Failing].Function);
        // The teardown before has used up the window, so each pass starts over and creates a new
        // one.
        SetUp();
        ASSERT_TRUE(CreateRenderWindow(800, 600, false, 32));
        FakeWin32::Reset();
        // Planted only after creation, because wglMakeCurrent is called there too and would fail
        // the creation instead.
        FakeWin32::FailCall(Releases[Failing].Function);

        DestroyRenderWindow(false);

        Calls Expected = FullTeardownCalls();
        // The box comes right after the failing call and before the next step. With ReleaseDC,
        // step 2, it goes in at index 3, ahead of DestroyWindow, and the list has six entries.
        Expected.insert(Expected.begin() + static_cast<long>(Failing) + 1, ErrorBox(Releases[Failing].Message));
        EXPECT_EQ(FakeWin32::Calls(), Expected);
    }

    // All at once: one box per step, in step order.
    SetUp();
    ASSERT_TRUE(CreateRenderWindow(800, 600, false, 32));
    FakeWin32::Reset();
    for (const Release& Each : Releases) FakeWin32::FailCall(Each.Function);
    DestroyRenderWindow(false);
    Calls Expected;
    // Each call is followed by its own box, ten entries in all, so no failure stops the steps
    // after it.
    for (size_t Step = 0; Step < 5; Step++) {
        Expected.push_back(FullTeardownCalls()[Step]);
        Expected.push_back(ErrorBox(Releases[Step].Message));
    }
    EXPECT_EQ(FakeWin32::Calls(), Expected);
}

TEST_F(RenderWindowTest, FullScreenTeardownRestoresTheModeAndCursorFirst)
{
    ASSERT_TRUE(CreateRenderWindow(800, 600, true, 32));
    FakeWin32::Reset();

    // The caller says whether the mode has to be restored; with false, as above, neither the mode
    // nor the cursor is touched.
    DestroyRenderWindow(true);

    EXPECT_EQ(FakeWin32::Calls(),
              Join({{"ChangeDisplaySettingsA(NULL, 0)", "ShowCursor(TRUE)"}, FullTeardownCalls()}));
}

// --- The window procedure ---------------------------------------------------

TEST_F(RenderWindowTest, HandledMessagesAnswerZeroAndNeverReachDefWindowProc)
{
    // A default answer other than zero, so a message that was passed on by mistake would show in
    // the result.
    FakeWin32::SetDefWindowProcResult(77);

    EXPECT_EQ(WindowProc(FakeWin32::Window, WM_CREATE, 0, 0), 0);
    EXPECT_EQ(WindowProc(FakeWin32::Window, WM_KEYDOWN, 0x45, 0), 0);
    EXPECT_TRUE(Keys[0x45]);
    // Auto-repeat sets it again; the up clears it.
    EXPECT_EQ(WindowProc(FakeWin32::Window, WM_KEYDOWN, 0x45, 0x40000000), 0);
    EXPECT_TRUE(Keys[0x45]);
    EXPECT_EQ(WindowProc(FakeWin32::Window, WM_KEYUP, 0x45, 0), 0);
    EXPECT_FALSE(Keys[0x45]);
    // The last entry of the table, so the bound check must still let it through.
    EXPECT_EQ(WindowProc(FakeWin32::Window, WM_KEYDOWN, 255, 0), 0);
    EXPECT_TRUE(Keys[255]);
    FrameCount = 9;
    // The window's own timer has id 1. A tick with another id is answered but leaves the frame
    // count and the title alone.
    EXPECT_EQ(WindowProc(FakeWin32::Window, WM_TIMER, 2, 0), 0);
    EXPECT_EQ(FrameCount, 9);
    // Passed on, WM_CLOSE would make the system destroy the window. Here the window stays until
    // the message loop has seen the quit request and the teardown runs.
    EXPECT_EQ(WindowProc(FakeWin32::Window, WM_CLOSE, 0, 0), 0);

    // WM_CLOSE only posts the quit request; nothing else reached the system.
    EXPECT_EQ(FakeWin32::Calls(), (Calls{"PostQuitMessage(0)"}));
    EXPECT_EQ(FakeWin32::QueuedMessageCount(), 1u);
    EXPECT_TRUE(GlRecorder::Calls().empty());
}

TEST_F(RenderWindowTest, KeyCodesOutsideTheTableChangeNothing)
{
    bool Before[256];
    // Held down beforehand because each code is sent as a down and then an up: an entry that
    // starts false would end false even with a wrapped index, but this one would be cleared.
    Keys[44] = true;  // 300 - 256: where a wrapped index would land
    std::memcpy(Before, Keys, sizeof Keys);

    // The first code past the end, one further on, and the largest possible, which becomes -1 in a
    // signed int and would pass a check of the upper bound alone.
    for (WPARAM Code : {WPARAM{256}, WPARAM{300}, ~WPARAM{0}}) {
        EXPECT_EQ(WindowProc(FakeWin32::Window, WM_KEYDOWN, Code, 0), 0);
        EXPECT_EQ(WindowProc(FakeWin32::Window, WM_KEYUP, Code, 0), 0);
    }

    EXPECT_EQ(std::memcmp(Before, Keys, sizeof Keys), 0);
    EXPECT_TRUE(FakeWin32::Calls().empty());
}

TEST_F(RenderWindowTest, SizeRefitsTheProjectionToTheClientWordsAsTheyCome)
{
    struct Size {
        WPARAM Kind;
        LPARAM Packed;
        const char* Viewport;
    };
    // The low word is the width and the high word the height: 480 << 16 with 640 gives 640 x 480.
    // In the last row the height word is 0xFFFF, which would be -1 if read as signed. A height of
    // 0 is raised to 1, since a width over a height of 0 is no usable aspect.
    const Size Sizes[] = {
        {0, (480 << 16) | 640, "glViewport(0, 0, 640, 480)"},
        {1, 0, "glViewport(0, 0, 0, 1)"},  // minimised: 0 x 0, height taken as 1
        {2, static_cast<LPARAM>(0xFFFF0010u), "glViewport(0, 0, 16, 65535)"},  // words are unsigned
    };
    for (const Size& Each : Sizes) {
        SCOPED_TRACE(Each.Viewport);
        // Cleared for each size, so the first entry belongs to this message.
        GlRecorder::Reset(GlRecorderMode::Log);
        EXPECT_EQ(WindowProc(FakeWin32::Window, WM_SIZE, Each.Kind, Each.Packed), 0);
        Calls Gl = GlRecorder::CallsAsText();
        ASSERT_FALSE(Gl.empty());
        EXPECT_EQ(Gl[0], Each.Viewport);
    }
    EXPECT_TRUE(FakeWin32::Calls().empty());
}

TEST_F(RenderWindowTest, OtherMessagesGoToDefWindowProcAndItsResultComesBack)
{
    // Not zero, so the default procedure's answer can be told from that of a handled message.
    FakeWin32::SetDefWindowProcResult(0x5A5A);
    // WM_DESTROY is in the list because this window asks to quit on WM_CLOSE, unlike the saver's
    // window, which does so on WM_DESTROY.
    const UINT Messages[] = {WM_DESTROY, WM_SYSKEYDOWN, WM_SYSKEYUP, 0x000F /* paint */, 0x0112 /* syscommand */};
    for (UINT Message : Messages) EXPECT_EQ(WindowProc(FakeWin32::Window, Message, 0x73, 0x123), 0x5A5A);

    // The log shows both parameters in decimal, 0x73 as 115 and 0x123 as 291, so they have to
    // arrive unchanged.
    EXPECT_EQ(FakeWin32::Calls(),
              (Calls{"DefWindowProcA(Window, 0x2, 115, 291)", "DefWindowProcA(Window, 0x104, 115, 291)",
                     "DefWindowProcA(Window, 0x105, 115, 291)", "DefWindowProcA(Window, 0xf, 115, 291)",
                     "DefWindowProcA(Window, 0x112, 115, 291)"}));
    // Alt combinations never reach the key table.
    EXPECT_FALSE(Keys[0x73]);
}

TEST_F(RenderWindowTest, TimerTickWritesTheRateAndGridSizeAndRestartsTheCount)
{
    struct Tick {
        int32_t Frames;
        int32_t Grid;
        const char* Title;
    };
    // The timer runs every 500 ms, so the count is doubled: 57 frames make 114 a second. 2147483
    // is the largest count that still fits 32 signed bits when multiplied by 1000.
    const Tick Ticks[] = {
        {57, 25, "Glimmerax by Tessevan   [114 FPS]     GridSize=25"},
        {0, 5, "Glimmerax by Tessevan   [0 FPS]     GridSize=5"},
        {1, 50, "Glimmerax by Tessevan   [2 FPS]     GridSize=50"},
        {2147483, 25, "Glimmerax by Tessevan   [4294966 FPS]     GridSize=25"},
    };
    // Nothing has been created in this test, so the handle is put in place by hand.
    WindowHandle = FakeWin32::Window;
    for (const Tick& Each : Ticks) {
        // Clears only the fake's log; the program's globals are set for each row below.
        FakeWin32::Reset();
        FrameCount = Each.Frames;
        GridSize = Each.Grid;

        EXPECT_EQ(WindowProc(FakeWin32::Window, WM_TIMER, 1, 0), 0);

        EXPECT_EQ(FakeWin32::Calls(), (Calls{std::string("SetWindowTextA(Window, ") + Each.Title + ")"}));
        // Each tick counts only the frames since the last one, so a count left standing would
        // inflate the next rate.
        EXPECT_EQ(FrameCount, 0);
    }
}
