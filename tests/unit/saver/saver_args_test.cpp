// The screensaver's command lines: the Windows forms and XScreenSaver's flags.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "saver/saver_args.h"

namespace {

HWND Handle(uintptr_t Value) { return reinterpret_cast<HWND>(Value); }

struct WindowsCase {
    const char* CommandLine;
    SaverMode Mode;
    uintptr_t Window;
};

TEST(SaverCommandLine, WindowsForms)
{
    const WindowsCase Cases[] = {
        {"", SaverSettings, 0},          // double-clicked
        {"   ", SaverSettings, 0},
        {nullptr, SaverSettings, 0},
        {"/c", SaverSettings, 0},        // Windows 9x: no owner
        {"/C", SaverSettings, 0},
        {"-c", SaverSettings, 0},
        {"/c:1234", SaverSettings, 1234},
        {"/C 1234", SaverSettings, 1234},
        {"-c:   77", SaverSettings, 77},
        {"/p 5678", SaverPreview, 5678},
        {"/P:5678", SaverPreview, 5678},
        {"-p    42", SaverPreview, 42},
        {"/l 9", SaverPreview, 9},
        {"/p", SaverIgnored, 0},         // a preview with nowhere to draw
        {"/p 99999999999", SaverIgnored, 0},
        {"/p x", SaverIgnored, 0},
        {"/s", SaverRun, 0},
        {"/S", SaverRun, 0},
        {"-s", SaverRun, 0},
        {"  /s ", SaverRun, 0},
        {"/a", SaverIgnored, 0},
        {"/A 123", SaverIgnored, 0},
        {"/x", SaverSettings, 0},        // unknown: the settings, as double-clicked
        {"s", SaverSettings, 0},
    };
    for (const WindowsCase& Case : Cases) {
        SCOPED_TRACE(Case.CommandLine != nullptr ? Case.CommandLine : "(null)");
        SaverArgs Args = ParseSaverCommandLine(Case.CommandLine);
        EXPECT_EQ(Args.Mode, Case.Mode);
        EXPECT_EQ(Args.Window, Handle(Case.Window));
        EXPECT_FALSE(Args.OnDesktop);
        EXPECT_FALSE(Args.Options.ShowRate);
    }
}

struct XCase {
    std::vector<const char*> Flags;
    const char* ScreensaverWindow;
    SaverMode Mode;
    uintptr_t Window;
    bool OnDesktop;
    bool ShowRate;
};

TEST(SaverCommandLine, XScreenSaverFlags)
{
    const XCase Cases[] = {
        {{}, nullptr, SaverWindowed, 0, false, false},
        {{"--window"}, nullptr, SaverWindowed, 0, false, false},
        {{"-window", "-fps"}, nullptr, SaverWindowed, 0, false, true},
        {{"--root"}, nullptr, SaverPreview, 0, true, false},
        {{"-root"}, "", SaverPreview, 0, true, false},
        {{"--root"}, "0x400007", SaverPreview, 0x400007, false, false},
        {{"--root", "--fps"}, "4194311", SaverPreview, 4194311, false, true},
        {{"--root"}, "junk", SaverPreview, 0, true, false},  // a bad value: the root window itself
        {{"--window-id", "0x1a00003"}, nullptr, SaverPreview, 0x1a00003, false, false},
        {{"-window-id", "27262979"}, "0x400007", SaverPreview, 27262979, false, false},
        {{"--window-id", "zz"}, nullptr, SaverUsage, 0, false, false},
        {{"--window-id"}, nullptr, SaverUsage, 0, false, false},
        {{"--bogus"}, nullptr, SaverUsage, 0, false, false},
        {{"root"}, nullptr, SaverUsage, 0, false, false},
    };
    for (const XCase& Case : Cases) {
        std::vector<const char*> Argv = {"glimmerax-saver"};
        Argv.insert(Argv.end(), Case.Flags.begin(), Case.Flags.end());
        std::string Trace;
        for (const char* Flag : Argv) Trace += std::string(Flag) + " ";
        SCOPED_TRACE(Trace + "XSCREENSAVER_WINDOW=" + (Case.ScreensaverWindow ? Case.ScreensaverWindow : "(unset)"));
        SaverArgs Args = ParseXScreenSaverArgs(static_cast<int>(Argv.size()), Argv.data(), Case.ScreensaverWindow);
        EXPECT_EQ(Args.Mode, Case.Mode);
        EXPECT_EQ(Args.Window, Handle(Case.Window));
        EXPECT_EQ(Args.OnDesktop, Case.OnDesktop);
        EXPECT_EQ(Args.Options.ShowRate, Case.ShowRate);
    }
}

struct OptionCase {
    std::vector<const char*> Flags;
    SaverMode Mode;
    SaverLook Look;
    int32_t Resolution;
    bool ShowRate;
    uint32_t FramePeriod;
    bool MissingParentIsError;
};

TEST(SaverCommandLine, XScreenSaverOptions)
{
    const OptionCase Cases[] = {
        {{}, SaverWindowed, LookChrome, 25, false, 16667, false},
        {{"--look", "wireframe"}, SaverWindowed, LookWireframe, 25, false, 16667, false},
        {{"-look", "flat", "--root"}, SaverPreview, LookFlat, 25, false, 16667, false},
        {{"--look", "shaded", "--look", "chrome"}, SaverWindowed, LookChrome, 25, false, 16667, false},
        {{"--look", "Wireframe"}, SaverUsage, LookChrome, 25, false, 16667, false},
        {{"--look"}, SaverUsage, LookChrome, 25, false, 16667, false},
        {{"--grid", "5"}, SaverWindowed, LookChrome, 5, false, 16667, false},
        {{"--grid", "50", "--fps"}, SaverWindowed, LookChrome, 50, true, 16667, false},
        {{"--grid", "4"}, SaverUsage, LookChrome, 25, false, 16667, false},
        {{"--grid", "51"}, SaverUsage, LookChrome, 25, false, 16667, false},
        {{"--grid", "-7"}, SaverUsage, LookChrome, 25, false, 16667, false},
        {{"--grid", "20x"}, SaverUsage, LookChrome, 25, false, 16667, false},
        {{"--grid"}, SaverUsage, LookChrome, 25, false, 16667, false},
        {{"--delay", "20000"}, SaverWindowed, LookChrome, 25, false, 20000, false},
        {{"-delay", "0"}, SaverWindowed, LookChrome, 25, false, 0, false},
        {{"--delay", "1000000"}, SaverWindowed, LookChrome, 25, false, 1000000, false},
        {{"--delay", "1000001"}, SaverUsage, LookChrome, 25, false, 16667, false},
        {{"--delay", ""}, SaverUsage, LookChrome, 25, false, 16667, false},
        {{"--delay", "99999999999999999999"}, SaverUsage, LookChrome, 25, false, 16667, false},
        {{"--window-id", "0x400007", "--delay", "10000"}, SaverPreview, LookChrome, 25, false, 10000, true},
        {{"--window-id", "0x400007", "--root"}, SaverPreview, LookChrome, 25, false, 16667, false},
        {{"--root", "--window-id", "0x400007"}, SaverPreview, LookChrome, 25, false, 16667, true},
        {{"--help"}, SaverHelp, LookChrome, 25, false, 16667, false},
        {{"--grid", "9", "-h"}, SaverHelp, LookChrome, 25, false, 16667, false},
        {{"--fps", "--bogus", "--help"}, SaverUsage, LookChrome, 25, false, 16667, false},
    };
    for (const OptionCase& Case : Cases) {
        std::vector<const char*> Argv = {"glimmerax-saver"};
        Argv.insert(Argv.end(), Case.Flags.begin(), Case.Flags.end());
        std::string Trace;
        for (const char* Flag : Argv) Trace += std::string(Flag) + " ";
        SCOPED_TRACE(Trace);
        SaverArgs Args = ParseXScreenSaverArgs(static_cast<int>(Argv.size()), Argv.data(), nullptr);
        EXPECT_EQ(Args.Mode, Case.Mode);
        EXPECT_EQ(Args.Options.Look, Case.Look);
        EXPECT_EQ(Args.Options.Resolution, Case.Resolution);
        EXPECT_EQ(Args.Options.ShowRate, Case.ShowRate);
        EXPECT_EQ(Args.Options.FramePeriod, Case.FramePeriod);
        EXPECT_EQ(Args.MissingParentIsError, Case.MissingParentIsError);
        EXPECT_FALSE(Args.ParentMustBeChild);
    }
}

TEST(SaverCommandLine, OnlyTheWindowsPreviewWantsAChildParent)
{
    EXPECT_TRUE(ParseSaverCommandLine("/p 5678").ParentMustBeChild);
    EXPECT_FALSE(ParseSaverCommandLine("/s").ParentMustBeChild);
    EXPECT_FALSE(ParseSaverCommandLine("/c:5678").ParentMustBeChild);
    EXPECT_FALSE(ParseSaverCommandLine("/p 5678").MissingParentIsError) << "Windows expects a quiet end";
}

TEST(SaverCommandLine, TheHelpNamesEveryOption)
{
    for (const char* Option : {"--root", "--window-id", "--window", "--look", "chrome", "shaded", "flat", "wireframe",
                               "--grid", "--fps", "--delay", "--help"}) {
        EXPECT_NE(std::string(SaverHelpText).find(Option), std::string::npos) << Option;
    }
}

}  // namespace
