// The screensaver's entry: pictures beside the program, the settings box,
// one run at a time, a preview that follows and outlives nothing of its host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saver/saver_main.h"
#include "saver/saver_window.h"
#include "tests/unit/saver/saver_fixture.h"

namespace {

// The options are the defaults, unpaced: these tests count on each pass drawing.
SaverArgs Args(SaverMode Mode, HWND Window = nullptr)
{
    SaverArgs Result = {Mode, Window, false, DefaultSaverOptions(), false, false};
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
    EXPECT_EQ(SaverMain(Args(SaverSettings, FakeWin32::Host)), 0);
    EXPECT_EQ(FakeWin32::CallsNamed({"DialogBoxParamA"}), std::vector<std::string>{"DialogBoxParamA(2003, NULL)"});
}

TEST_F(SaverTest, MissingPictureIsABoxInSettingsAndQuietOtherwise)
{
    FakeWin32::RemoveFile("background.bmp");
    EXPECT_EQ(SaverMain(Args(SaverSettings)), 0);
    ASSERT_EQ(FakeWin32::Boxes().size(), 1u);
    EXPECT_NE(FakeWin32::Boxes()[0].Text.find("background.bmp"), std::string::npos);

    for (SaverMode Mode : {SaverRun, SaverPreview}) {
        SetUp();
        FakeWin32::RemoveFile("chrome.bmp");
        FakeWin32::SetClientSize(FakeWin32::Host, 200, 150);
        EXPECT_EQ(SaverMain(Args(Mode, FakeWin32::Host)), 0);
        EXPECT_TRUE(FakeWin32::Boxes().empty());
        EXPECT_TRUE(FakeWin32::CallsNamed({"CreateWindowExA", "ExitProcess"}).empty());
    }
}

TEST_F(SaverTest, ASecondRunEndsAtOnce)
{
    FakeWin32::SetMutexTaken(true);
    EXPECT_EQ(SaverMain(Args(SaverRun)), 0);
    EXPECT_EQ(FakeWin32::CallsNamed({"CreateMutexA"}), std::vector<std::string>{"CreateMutexA(Glimmerax screensaver)"});
    EXPECT_TRUE(FakeWin32::CallsNamed({"CreateWindowExA", "ShowCursor"}).empty());
}

TEST_F(SaverTest, ARunEndsOnAKeyAndGivesTheCursorBack)
{
    FakeWin32::OnSwapBuffers([](int Frame) {
        if (Frame == 3) FakeWin32::QueueMessage(FakeWin32::Window, WM_KEYDOWN, 'Q', 1);
    });
    EXPECT_EQ(SaverMain(Args(SaverRun)), 0);
    EXPECT_EQ(FakeWin32::CallsNamed({"SwapBuffers"}).size(), 3u);
    EXPECT_EQ(FakeWin32::CursorDisplayCount(), 0);
    EXPECT_EQ(FakeWin32::CallsNamed({"wglDeleteContext", "DestroyWindow"}),
              (std::vector<std::string>{"wglDeleteContext(RC)", "DestroyWindow(Window)"}));
}

TEST_F(SaverTest, PreviewFollowsItsHostAndEndsWithIt)
{
    FakeWin32::SetClientSize(FakeWin32::Host, 200, 150);
    FakeWin32::OnSwapBuffers([](int Frame) {
        if (Frame == 2) FakeWin32::SetClientSize(FakeWin32::Host, 320, 240);
        if (Frame == 5) FakeWin32::ForgetWindow(FakeWin32::Host);
    });
    EXPECT_EQ(SaverMain(Args(SaverPreview, FakeWin32::Host)), 0);
    EXPECT_EQ(FakeWin32::CallsNamed({"MoveWindow"}), std::vector<std::string>{"MoveWindow(Window, 0, 0, 320, 240)"});
    EXPECT_EQ(FakeWin32::CallsNamed({"SwapBuffers"}).size(), 5u);
    EXPECT_EQ(FakeWin32::CallsNamed({"DestroyWindow"}).size(), 1u);
}

TEST_F(SaverTest, PreviewOfAWindowThatIsNotThereDoesNothing)
{
    EXPECT_EQ(SaverMain(Args(SaverPreview, FakeWin32::Host)), 0);
    EXPECT_TRUE(FakeWin32::CallsNamed({"RegisterClassA", "CreateWindowExA"}).empty());
}

TEST_F(SaverTest, RootPreviewDrawsOnTheDesktopWindow)
{
    FakeWin32::OnSwapBuffers([](int) { FakeWin32::QueueMessage(nullptr, WM_QUIT, 0, 0); });
    SaverArgs Root = Args(SaverPreview);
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
    EXPECT_EQ(SaverMain(Args(SaverUsage)), 2);
    EXPECT_TRUE(FakeWin32::Calls().empty());
}

}  // namespace
