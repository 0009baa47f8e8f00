// The screensaver's command lines: the Windows forms and XScreenSaver's flags.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "saver/saver_args.h"

namespace {

// Runs tables of command lines through the two parsers, ParseSaverCommandLine for the Windows
// forms and ParseXScreenSaverArgs for the XScreenSaver flags, and compares the fields of the
// SaverArgs that come back. Each row pairs an input with what is expected of it, and a loop takes
// the rows one by one. The XScreenSaver loops put a program name in front of the row's flags, to
// make an argument vector as main gets it. Handle turns the plain number of a row into the window
// handle it is compared with, 0 giving the null handle.
HWND Handle(uintptr_t Value) { return reinterpret_cast<HWND>(Value); }

struct WindowsCase {
    const char* CommandLine;
    SaverMode Mode;
    uintptr_t Window;
};

// Null, blank and unknown lines all come out as the settings, while a preview form without a
// usable number is ignored and does not fall back to them. 99999999999 counts as unusable too: it
// is larger than 4294967295, the most that 32 bits hold.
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
    // Stands for the XSCREENSAVER_WINDOW variable, null when it is unset. The parser takes it as
    // an argument, so the rows need not touch the real environment.
    const char* ScreensaverWindow;
    SaverMode Mode;
    uintptr_t Window;
    bool OnDesktop;
    bool ShowRate;
};

TEST(SaverCommandLine, XScreenSaverFlags)
{
    // With --root a readable variable names the window, and an empty or unreadable one leaves
    // OnDesktop set with no window. A --window-id on the line wins over the variable. Ids are read
    // in hex or decimal: 0x400007 is 4194311 and 0x1a00003 is 27262979, so both spellings appear
    // in the rows.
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
        // The parser has to skip this first entry: a bare word such as "root" is refused as an
        // unknown option, so a name read as a flag would make even the empty row SaverUsage.
        std::vector<const char*> Argv = {"glimmerax-saver"};
        Argv.insert(Argv.end(), Case.Flags.begin(), Case.Flags.end());
        std::string Trace;
        for (const char* Flag : Argv) Trace += std::string(Flag) + " ";
        SCOPED_TRACE(Trace + "XSCREENSAVER_WINDOW=" + (Case.ScreensaverWindow ? Case.ScreensaverWindow : "(unset)"));
        // The vector has no null pointer after the last flag, unlike main's argv, so the count is
        // the only end the parser has. The row with a lone --window-id passes a count of 2 and
        // must come back as SaverUsage without a look at a third entry.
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
    // In microseconds: the default of 50000 is 20 frames a second.
    uint32_t FramePeriod;
    bool MissingParentIsError;
};

TEST(SaverCommandLine, XScreenSaverOptions)
{
    // When an option is repeated the later one holds, as with shaded then chrome. A refused line
    // or a call for help brings back the defaults, not what was read before it: "--grid 9 -h"
    // expects 25, and "--fps --bogus --help" expects ShowRate false. 99999999999999999999 is
    // beyond 64 bits, so it shows that an overflowing number is refused and does not wrap into the
    // range.
    const OptionCase Cases[] = {
        {{}, SaverWindowed, LookChrome, 25, false, 50000, false},
        {{"--look", "wireframe"}, SaverWindowed, LookWireframe, 25, false, 50000, false},
        {{"-look", "flat", "--root"}, SaverPreview, LookFlat, 25, false, 50000, false},
        {{"--look", "shaded", "--look", "chrome"}, SaverWindowed, LookChrome, 25, false, 50000, false},
        {{"--look", "Wireframe"}, SaverUsage, LookChrome, 25, false, 50000, false},
        {{"--look"}, SaverUsage, LookChrome, 25, false, 50000, false},
        {{"--grid", "5"}, SaverWindowed, LookChrome, 5, false, 50000, false},
        {{"--grid", "50", "--fps"}, SaverWindowed, LookChrome, 50, true, 50000, false},
        {{"--grid", "4"}, SaverUsage, LookChrome, 25, false, 50000, false},
        {{"--grid", "51"}, SaverUsage, LookChrome, 25, false, 50000, false},
        {{"--grid", "-7"}, SaverUsage, LookChrome, 25, false, 50000, false},
        {{"--grid", "20x"}, SaverUsage, LookChrome, 25, false, 50000, false},
        {{"--grid"}, SaverUsage, LookChrome, 25, false, 50000, false},
        {{"--delay", "20000"}, SaverWindowed, LookChrome, 25, false, 20000, false},
        {{"-delay", "0"}, SaverWindowed, LookChrome, 25, false, 0, false},
        {{"--delay", "1000000"}, SaverWindowed, LookChrome, 25, false, 1000000, false},
        {{"--delay", "1000001"}, SaverUsage, LookChrome, 25, false, 50000, false},
        {{"--delay", ""}, SaverUsage, LookChrome, 25, false, 50000, false},
        {{"--delay", "99999999999999999999"}, SaverUsage, LookChrome, 25, false, 50000, false},
        {{"--window-id", "0x400007", "--delay", "10000"}, SaverPreview, LookChrome, 25, false, 10000, true},
        {{"--window-id", "0x400007", "--root"}, SaverPreview, LookChrome, 25, false, 50000, false},
        {{"--root", "--window-id", "0x400007"}, SaverPreview, LookChrome, 25, false, 50000, true},
        {{"--help"}, SaverHelp, LookChrome, 25, false, 50000, false},
        {{"--grid", "9", "-h"}, SaverHelp, LookChrome, 25, false, 50000, false},
        {{"--fps", "--bogus", "--help"}, SaverUsage, LookChrome, 25, false, 50000, false},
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
        // Set when --window-id is the last to choose the window, so "--window-id 0x400007 --root"
        // clears it again and the reverse order leaves it set.
        EXPECT_EQ(Args.MissingParentIsError, Case.MissingParentIsError);
        EXPECT_FALSE(Args.ParentMustBeChild);
    }
}

// What counts is the form, not whether a window is given: "/c:5678" names the same window as "/p
// 5678" and leaves ParentMustBeChild unset.
TEST(SaverCommandLine, OnlyTheWindowsPreviewWantsAChildParent)
{
    EXPECT_TRUE(ParseSaverCommandLine("/p 5678").ParentMustBeChild);
    EXPECT_FALSE(ParseSaverCommandLine("/s").ParentMustBeChild);
    EXPECT_FALSE(ParseSaverCommandLine("/c:5678").ParentMustBeChild);
    EXPECT_FALSE(ParseSaverCommandLine("/p 5678").MissingParentIsError) << "Windows expects a quiet end";
}

// The options the stock modes share, and the time line's.
struct ConventionCase {
    std::vector<const char*> Flags;
    SaverLook Look;
    bool ShowRate;
    double Speed;
    // Set by --opening being given at all, so an opening pinned at 0 can be told from none, where
    // OpeningTime is 0 too.
    bool SameOpening;
    uint32_t OpeningTime;
};

TEST(SaverCommandLine, TheStockModesOptionsAndTheTimeLines)
{
    // --wireframe and --look set the same field, as --fps and --no-fps do, and the later one
    // holds. 1073741823 is 2 to the 30th less 1, the largest opening taken.
    const ConventionCase Cases[] = {
        {{}, LookChrome, false, 1.0, false, 0},
        {{"--wireframe"}, LookWireframe, false, 1.0, false, 0},
        {{"-wireframe", "--look", "flat"}, LookFlat, false, 1.0, false, 0},
        {{"--fps", "--no-fps"}, LookChrome, false, 1.0, false, 0},
        {{"-no-fps", "-fps"}, LookChrome, true, 1.0, false, 0},
        {{"--speed", "2"}, LookChrome, false, 2.0, false, 0},
        {{"--speed", "0.1"}, LookChrome, false, 0.1, false, 0},
        {{"-speed", "10"}, LookChrome, false, 10.0, false, 0},
        {{"--speed", ".5"}, LookChrome, false, 0.5, false, 0},
        {{"--opening", "0"}, LookChrome, false, 1.0, true, 0},
        {{"--opening", "1073741823"}, LookChrome, false, 1.0, true, 1073741823},
        {{"-opening", "90000", "--speed", "1.5"}, LookChrome, false, 1.5, true, 90000},
    };
    for (const ConventionCase& Case : Cases) {
        std::vector<const char*> Argv = {"glimmerax-saver"};
        Argv.insert(Argv.end(), Case.Flags.begin(), Case.Flags.end());
        std::string Trace;
        for (const char* Flag : Argv) Trace += std::string(Flag) + " ";
        SCOPED_TRACE(Trace);
        SaverArgs Args = ParseXScreenSaverArgs(static_cast<int>(Argv.size()), Argv.data(), nullptr);
        EXPECT_EQ(Args.Mode, SaverWindowed);
        EXPECT_EQ(Args.Options.Look, Case.Look);
        EXPECT_EQ(Args.Options.ShowRate, Case.ShowRate);
        EXPECT_DOUBLE_EQ(Args.Options.Speed, Case.Speed);
        EXPECT_EQ(Args.Options.SameOpening, Case.SameOpening);
        EXPECT_EQ(Args.Options.OpeningTime, Case.OpeningTime);
        // An accepted line leaves an empty string here, not a null pointer, which EXPECT_STREQ
        // would tell apart.
        EXPECT_STREQ(Args.Problem, "");
    }
}

// What is not understood is named in one line, the option and its value.
struct RefusedCase {
    std::vector<const char*> Flags;
    const char* Problem;
};

TEST(SaverCommandLine, ABadOptionIsNamedInOneLine)
{
    // The option is quoted with the dashes it was typed with, so "-grid" stays "-grid". Reading
    // stops at the first thing not understood: after "-bogus" the --help is not acted on. The nan
    // row matters because a NaN compares false with both bounds, so a check that only asks for too
    // small or too large would let it through.
    const RefusedCase Cases[] = {
        {{"--bogus"}, "unrecognised option: --bogus"},
        {{"--fps", "-bogus", "--help"}, "unrecognised option: -bogus"},
        {{"root"}, "unrecognised option: root"},
        {{"--grid", "51"}, "--grid takes 5 to 50, not 51"},
        {{"-grid", "x"}, "-grid takes 5 to 50, not x"},
        {{"--look", "gold"}, "--look takes chrome, shaded, flat or wireframe, not gold"},
        {{"--delay", "1000001"}, "--delay takes 0 to 1000000 microseconds, not 1000001"},
        {{"--speed", "0.05"}, "--speed takes 0.1 to 10, not 0.05"},
        {{"--speed", "fast"}, "--speed takes 0.1 to 10, not fast"},
        {{"--speed", "nan"}, "--speed takes 0.1 to 10, not nan"},
        {{"--opening", "1073741824"}, "--opening takes 0 to 1073741823 milliseconds, not 1073741824"},
        {{"--window-id", "zz"}, "--window-id takes an X window id, not zz"},
        {{"--window-id"}, "--window-id needs a value"},
        {{"--grid", "9", "--look"}, "--look needs a value"},
        {{"--speed"}, "--speed needs a value"},
        {{"--opening"}, "--opening needs a value"},
    };
    for (const RefusedCase& Case : Cases) {
        std::vector<const char*> Argv = {"glimmerax-saver"};
        Argv.insert(Argv.end(), Case.Flags.begin(), Case.Flags.end());
        SaverArgs Args = ParseXScreenSaverArgs(static_cast<int>(Argv.size()), Argv.data(), nullptr);
        EXPECT_EQ(Args.Mode, SaverUsage) << Case.Problem;
        EXPECT_STREQ(Args.Problem, Case.Problem);
    }
}

TEST(SaverCommandLine, TheHelpNamesEveryOption)
{
    // This list is kept by hand, so a new option or look has to be added here to be checked.
    for (const char* Option : {"--root", "--window-id", "--window", "--look", "chrome", "shaded", "flat", "wireframe",
                               "--wireframe", "--grid", "--fps", "--no-fps", "--delay", "--speed", "--opening",
                               "--help"}) {
        EXPECT_NE(std::string(SaverHelpText).find(Option), std::string::npos) << Option;
    }
}

}  // namespace
