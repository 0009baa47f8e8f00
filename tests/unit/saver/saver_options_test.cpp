// The screensaver's options: kept per user in the registry (defaults for
// what is missing, of the wrong type or out of range), the settings dialog's
// controls with OK and Cancel, and each look put into the renderer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/shared_state.h"
#include "iso/lattice.h"
#include "render/render_state.h"
#include "saver/saver_options.h"
#include "saver/settings_dialog.h"
#include "saver/settings_ids.h"
#include "tests/unit/saver/saver_fixture.h"

namespace {

// Follows the options through the places they live in: the registry under this key, the settings
// dialog and the renderer's variables. The tests on SaverTest start from a clean fake; values are
// put into its registry directly or by WriteSaverOptions and read back through ReadSaverOptions.
// The dialog tests hand the fake a script that plays the user while ShowSaverSettings runs, then
// look at what the registry holds. ApplySaverOptions is tested on the renderer's variables, which
// are first put into a known state.
const char Key[] = "Software\\Glimmerax\\Saver";

// Compares four of the options; the speed and the two opening values are not looked at here.
// Period is in microseconds.
void ExpectOptions(const SaverOptions& Got, SaverLook Look, int32_t Resolution, bool ShowRate, uint32_t Period)
{
    EXPECT_EQ(Got.Look, Look);
    EXPECT_EQ(Got.Resolution, Resolution);
    EXPECT_EQ(Got.ShowRate, ShowRate);
    EXPECT_EQ(Got.FramePeriod, Period);
}

TEST_F(SaverTest, OptionsWithoutAKeyAreTheDefaults)
{
    // 16667 microseconds is 60 frames a second, a different default from the 50000 the
    // XScreenSaver command line starts from.
    ExpectOptions(ReadSaverOptions(), LookChrome, 25, false, 16667);
    EXPECT_EQ(FakeWin32::CallsNamed({"RegOpenKeyExA"}),
              std::vector<std::string>{"RegOpenKeyExA(HKCU\\Software\\Glimmerax\\Saver)"});
    EXPECT_TRUE(FakeWin32::CallsNamed({"RegCreateKeyExA"}).empty()) << "reading makes no key";
}

struct StoredCase {
    const char* Name;
    DWORD Value;
    bool Kept;  // false: the value falls back to its default
};

TEST_F(SaverTest, EachStoredValueIsKeptOnlyInItsRange)
{
    // The ranges are tried at their bounds and just outside. 0xFFFFFFFF is -1 once read as a
    // signed number, so it would slip past a check of the upper bound alone. A ShowRate of 2 is
    // refused, not taken for true.
    const StoredCase Cases[] = {
        {"Look", 0, true}, {"Look", 1, true}, {"Look", 2, true}, {"Look", 3, true}, {"Look", 4, false},
        {"Look", 0xFFFFFFFF, false},
        {"Resolution", 5, true}, {"Resolution", 50, true}, {"Resolution", 4, false}, {"Resolution", 51, false},
        {"Resolution", 0, false},
        {"ShowRate", 0, true}, {"ShowRate", 1, true}, {"ShowRate", 2, false},
        {"MaxFrameRate", 10, true}, {"MaxFrameRate", 240, true}, {"MaxFrameRate", 9, false},
        {"MaxFrameRate", 241, false}, {"MaxFrameRate", 0, false},
        {"SameOpening", 0, true}, {"SameOpening", 1, true}, {"SameOpening", 2, false},
        {"OpeningTime", 0, true}, {"OpeningTime", MaxOpeningTime, true}, {"OpeningTime", MaxOpeningTime + 1, false},
    };
    for (const StoredCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Name) + "=" + std::to_string(Case.Value));
        SetUp();
        FakeWin32::SetRegistryNumber(Key, Case.Name, Case.Value);
        SaverOptions Got = ReadSaverOptions();
        SaverOptions Defaults = DefaultSaverOptions();
        const std::string Name = Case.Name;
        if (Name == "Look") {
            EXPECT_EQ(Got.Look, Case.Kept ? static_cast<SaverLook>(Case.Value) : Defaults.Look);
        }
        if (Name == "Resolution") {
            EXPECT_EQ(Got.Resolution, Case.Kept ? static_cast<int32_t>(Case.Value) : 25);
        }
        if (Name == "ShowRate") {
            EXPECT_EQ(Got.ShowRate, Case.Kept ? Case.Value == 1 : false);
        }
        if (Name == "MaxFrameRate") {
            // The registry keeps a rate and the options a period, so 10 comes back as 100000
            // microseconds.
            EXPECT_EQ(Got.FramePeriod, Case.Kept ? FramePeriodOfRate(Case.Value) : 16667u);
        }
        if (Name == "SameOpening") {
            EXPECT_EQ(Got.SameOpening, Case.Kept ? Case.Value == 1 : false);
        }
        if (Name == "OpeningTime") {
            EXPECT_EQ(Got.OpeningTime, Case.Kept ? Case.Value : 0u);
        }
        EXPECT_EQ(FakeWin32::OpenRegistryKeys(), 0) << "the key is closed again";
    }
}

TEST_F(SaverTest, ValuesOfAnotherTypeOrSizeAreTheDefaults)
{
    // Each of these three would give a plausible number if its type or size were not checked: '3'
    // is the digit of a valid look, the two bytes are 40 in little-endian order, and the first
    // four of the eight are 1. The rate stored properly is still read, 1000000 / 30 giving 33333,
    // so one bad value does not spoil the rest.
    FakeWin32::SetRegistryValue(Key, "Look", 1 /* REG_SZ */, {'3', 0});
    FakeWin32::SetRegistryValue(Key, "Resolution", REG_DWORD, {40, 0});  // two bytes of a DWORD
    FakeWin32::SetRegistryValue(Key, "ShowRate", REG_DWORD, {1, 0, 0, 0, 0, 0, 0, 0});
    FakeWin32::SetRegistryNumber(Key, "MaxFrameRate", 30);
    ExpectOptions(ReadSaverOptions(), LookChrome, 25, false, 33333);
}

TEST_F(SaverTest, OptionsWrittenAreReadBackForEachLook)
{
    for (int Look = 0; Look < LookCount; Look++) {
        SCOPED_TRACE(LookName(static_cast<SaverLook>(Look)));
        SetUp();
        // The loop varies every field but the speed: resolutions 5, 20, 35 and 50, so both bounds
        // are met, the rate shown for the odd looks, and rates from 30 to 33. Those rates have to
        // survive the way to a period and back: 31 becomes 32258 microseconds, and 1000000 / 32258
        // rounds to 31 again.
        SaverOptions Options = {static_cast<SaverLook>(Look), 5 + Look * 15, Look % 2 == 1, FramePeriodOfRate(30 + Look),
                                1.0, Look % 2 == 0, static_cast<uint32_t>(Look) * 1000u};
        ASSERT_TRUE(WriteSaverOptions(Options));
        // Not a look, so a read that leaves Stored alone cannot pass as look 0.
        DWORD Stored = 99;
        ASSERT_TRUE(FakeWin32::RegistryNumber(Key, "Look", Stored));
        EXPECT_EQ(Stored, static_cast<DWORD>(Look));
        ASSERT_TRUE(FakeWin32::RegistryNumber(Key, "MaxFrameRate", Stored));
        EXPECT_EQ(Stored, static_cast<DWORD>(30 + Look));
        ExpectOptions(ReadSaverOptions(), Options.Look, Options.Resolution, Options.ShowRate, Options.FramePeriod);
        EXPECT_EQ(FakeWin32::OpenRegistryKeys(), 0);
    }
}

TEST_F(SaverTest, APeriodBeyondTheDialogsRangeIsStoredAtItsBound)
{
    SaverOptions Options = DefaultSaverOptions();
    DWORD Stored = 0;
    Options.FramePeriod = 0;  // unpaced, as --delay 0 gives
    ASSERT_TRUE(WriteSaverOptions(Options));
    ASSERT_TRUE(FakeWin32::RegistryNumber(Key, "MaxFrameRate", Stored));
    // A period of 0 converts to a rate of 0, which lies under the least the dialog takes, so 10 is
    // stored and the unpaced setting is not kept. The 1000 microseconds below are 1000 frames a
    // second and come down to 240.
    EXPECT_EQ(Stored, 10u);
    Options.FramePeriod = 1000;  // 1000 frames a second
    ASSERT_TRUE(WriteSaverOptions(Options));
    ASSERT_TRUE(FakeWin32::RegistryNumber(Key, "MaxFrameRate", Stored));
    EXPECT_EQ(Stored, 240u);
}

TEST_F(SaverTest, AKeyThatCannotBeWrittenSaysSo)
{
    FakeWin32::FailCall("RegCreateKeyExA");
    EXPECT_FALSE(WriteSaverOptions(DefaultSaverOptions()));
    FakeWin32::FailCall("RegSetValueExA");
    EXPECT_FALSE(WriteSaverOptions(DefaultSaverOptions()));
    // The key has to be closed on a failing path as well.
    EXPECT_EQ(FakeWin32::OpenRegistryKeys(), 0);
}

TEST(SaverOptionNames, LooksAndRates)
{
    for (int Look = 0; Look < LookCount; Look++) {
        // LookCount is not a look, so the check below holds only if LookFromName wrote to Found.
        SaverLook Found = LookCount;
        ASSERT_TRUE(LookFromName(LookName(static_cast<SaverLook>(Look)), Found));
        EXPECT_EQ(Found, Look);
    }
    SaverLook Found = LookShaded;
    // Names must match whole and in case: "wire" is only a beginning, "chrome " has a blank too
    // many. A null pointer is turned down like a bad name.
    for (const char* Bad : {"", "Chrome", "wire", "chrome ", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(LookFromName(Bad, Found));
    }
    EXPECT_EQ(Found, LookShaded) << "left alone on a bad name";
    // Both conversions round to the nearest: 1000000 / 60 is 16666.67 and becomes 16667, and
    // 1000000 / 16667 is 59.999 and becomes 60, where cutting off the fraction would give 59. 0
    // stands for unpaced in both directions and must not be divided by.
    EXPECT_EQ(FramePeriodOfRate(60), 16667u);
    EXPECT_EQ(FramePeriodOfRate(0), 0u);
    EXPECT_EQ(RateOfFramePeriod(16667), 60u);
    EXPECT_EQ(RateOfFramePeriod(20000), 50u);
    EXPECT_EQ(RateOfFramePeriod(0), 0u);
}

// The state InitRenderer leaves, which the look starts from.
void AsAfterInitRenderer()
{
    EnvironmentMapping = true;
    SmoothShading = true;
    Wireframe = false;
    GridSize = 25;
    for (bool& Key : Keys) Key = false;
}

struct LookCase {
    SaverLook Look;
    bool EnvironmentMapping, SmoothShading, Wireframe;
};

TEST_F(SaverTest, EachLookIsTheProgramsOptionKeys)
{
    // Wireframe keeps the chrome look's mapping and shading and adds the outlines; shaded drops
    // the mapping, flat the smooth shading as well.
    const LookCase Cases[] = {
        {LookChrome, true, true, false},
        {LookShaded, false, true, false},
        {LookFlat, false, false, false},
        {LookWireframe, true, true, true},
    };
    for (const LookCase& Case : Cases) {
        SCOPED_TRACE(LookName(Case.Look));
        // Reset for each row, since the look is put in starting from this state; what the previous
        // row left would otherwise carry over.
        AsAfterInitRenderer();
        ApplySaverOptions(SaverOptions{Case.Look, 25, false, 0, 1.0, false, 0});
        EXPECT_EQ(EnvironmentMapping, Case.EnvironmentMapping);
        EXPECT_EQ(SmoothShading, Case.SmoothShading);
        EXPECT_EQ(Wireframe, Case.Wireframe);
        for (bool Key : Keys) EXPECT_FALSE(Key) << "no key left held";
    }
    AsAfterInitRenderer();
    ApplySaverOptions(SaverOptions{LookChrome, 7, false, 0, 1.0, false, 0});
    EXPECT_EQ(GridSize, 7);
    // 7 and not 25 is the value to compare with: it shows that 51 is dropped whole, neither cut to
    // 50 nor replaced by the default.
    ApplySaverOptions(SaverOptions{LookChrome, 51, false, 0, 1.0, false, 0});
    EXPECT_EQ(GridSize, 7) << "a resolution out of range changes nothing";
}

// The dialog's controls as a user leaves them, pressed with OK or Cancel.
struct DialogCase {
    const char* What;
    int LookButton;
    const char* Resolution;
    const char* MaxRate;
    bool ShowRate;
    bool SameOpening;
    int Button;
    // What the registry holds afterwards (stored false: nothing written).
    bool Stored;
    // Compared only when Stored is true; the zeros of the Cancel row are not looked at.
    DWORD Look, StoredResolution, StoredRate, StoredShowRate, StoredSameOpening;
};

TEST_F(SaverTest, TheDialogKeepsTheChoiceOnOkOnly)
{
    const DialogCase Cases[] = {
        {"all changed, OK", SAVER_LOOK_WIREFRAME, "40", "30", true, true, IDOK, true, 3, 40, 30, 1, 1},
        {"flat, OK", SAVER_LOOK_FLAT, "5", "240", false, false, IDOK, true, 2, 5, 240, 0, 0},
        {"all changed, Cancel", SAVER_LOOK_WIREFRAME, "40", "30", true, true, IDCANCEL, false, 0, 0, 0, 0, 0},
    };
    for (const DialogCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        SetUp();
        // The script is set beforehand because ShowSaverSettings does not return until the dialog
        // ends; the fake runs it in the meantime. Case is captured by reference, which holds as
        // the script runs within this pass of the loop.
        FakeWin32::SetDialogScript([&Case](HWND) {
            FakeWin32::ClickRadio(SAVER_LOOK_CHROME, SAVER_LOOK_WIREFRAME, Case.LookButton);
            FakeWin32::TypeInto(SAVER_RESOLUTION, Case.Resolution);
            FakeWin32::TypeInto(SAVER_MAX_RATE, Case.MaxRate);
            FakeWin32::SetChecked(SAVER_SHOW_RATE, Case.ShowRate);
            FakeWin32::SetChecked(SAVER_SAME_OPENING, Case.SameOpening);
            FakeWin32::PressButton(Case.Button);
        });
        EXPECT_EQ(ShowSaverSettings(nullptr), Case.Button);
        EXPECT_TRUE(FakeWin32::Boxes().empty());
        EXPECT_EQ(FakeWin32::RegistryKeyExists(Key), Case.Stored);
        if (!Case.Stored) continue;
        DWORD Value = 0;
        ASSERT_TRUE(FakeWin32::RegistryNumber(Key, "Look", Value));
        EXPECT_EQ(Value, Case.Look);
        ASSERT_TRUE(FakeWin32::RegistryNumber(Key, "Resolution", Value));
        EXPECT_EQ(Value, Case.StoredResolution);
        ASSERT_TRUE(FakeWin32::RegistryNumber(Key, "MaxFrameRate", Value));
        EXPECT_EQ(Value, Case.StoredRate);
        ASSERT_TRUE(FakeWin32::RegistryNumber(Key, "ShowRate", Value));
        EXPECT_EQ(Value, Case.StoredShowRate);
        ASSERT_TRUE(FakeWin32::RegistryNumber(Key, "SameOpening", Value));
        EXPECT_EQ(Value, Case.StoredSameOpening);
    }
}

// A number the dialog cannot take: OK says what the box takes, keeps the
// dialog open and stores nothing; corrected, OK keeps it.
struct RangeCase {
    const char* Resolution;
    const char* MaxRate;
    const char* Box;
};

TEST_F(SaverTest, TheDialogSaysWhatANumberOutOfRangeTakesAndChangesNothing)
{
    const RangeCase Cases[] = {
        {"99", "60", "The resolution of the lattice takes a whole number from 5 to 50."},
        {"4", "60", "The resolution of the lattice takes a whole number from 5 to 50."},
        {"", "60", "The resolution of the lattice takes a whole number from 5 to 50."},
        {"25", "5", "Frames a second at most takes a whole number from 10 to 240."},
        {"25", "241", "Frames a second at most takes a whole number from 10 to 240."},
        {"25", "fast", "Frames a second at most takes a whole number from 10 to 240."},
    };
    for (const RangeCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Resolution) + " / " + Case.MaxRate);
        SetUp();
        // Both start at the opposite of what is expected, so a script that did not run would fail
        // the checks.
        bool OpenAfterOk = false, StoredAfterOk = true;
        FakeWin32::SetDialogScript([&](HWND) {
            FakeWin32::TypeInto(SAVER_RESOLUTION, Case.Resolution);
            FakeWin32::TypeInto(SAVER_MAX_RATE, Case.MaxRate);
            FakeWin32::PressButton(IDOK);
            OpenAfterOk = FakeWin32::DialogOpen();
            StoredAfterOk = FakeWin32::RegistryKeyExists(Key);
            // The same dialog goes on: corrected numbers and a second OK must be enough, and the
            // one box counted below shows that this OK raised none.
            FakeWin32::TypeInto(SAVER_RESOLUTION, "30");
            FakeWin32::TypeInto(SAVER_MAX_RATE, "50");
            FakeWin32::PressButton(IDOK);
        });
        EXPECT_EQ(ShowSaverSettings(nullptr), IDOK);
        EXPECT_TRUE(OpenAfterOk);
        EXPECT_FALSE(StoredAfterOk);
        ASSERT_EQ(FakeWin32::Boxes().size(), 1u);
        EXPECT_EQ(FakeWin32::Boxes()[0].Text, Case.Box);
        EXPECT_EQ(FakeWin32::Boxes()[0].Owner, FakeWin32::Dialog);
        // The look and the rate display were not touched, so they come out as the defaults; 50
        // frames a second are 20000 microseconds.
        ExpectOptions(ReadSaverOptions(), LookChrome, 30, false, FramePeriodOfRate(50));
    }
}

TEST_F(SaverTest, TheDialogPinsTheOpeningItWasGiven)
{
    FakeWin32::SetRegistryNumber(Key, "OpeningTime", 90000);
    bool Checked = true;
    FakeWin32::SetDialogScript([&](HWND) {
        Checked = FakeWin32::IsChecked(SAVER_SAME_OPENING);
        // The time itself is not typed in: the dialog has to carry the 90000 it read through to
        // what it writes.
        FakeWin32::SetChecked(SAVER_SAME_OPENING, true);
        FakeWin32::PressButton(IDOK);
    });
    EXPECT_EQ(ShowSaverSettings(nullptr), IDOK);
    EXPECT_FALSE(Checked) << "a time kept alone pins nothing";
    SaverOptions Kept = ReadSaverOptions();
    EXPECT_TRUE(Kept.SameOpening);
    EXPECT_EQ(Kept.OpeningTime, 90000u);
}

TEST_F(SaverTest, TheDialogOpensOnWhatIsKept)
{
    FakeWin32::SetRegistryNumber(Key, "Look", LookFlat);
    FakeWin32::SetRegistryNumber(Key, "Resolution", 33);
    FakeWin32::SetRegistryNumber(Key, "MaxFrameRate", 45);
    FakeWin32::SetRegistryNumber(Key, "ShowRate", 1);
    std::vector<bool> Looks;
    std::string Resolution, Rate;
    bool ShowRate = false;
    FakeWin32::SetDialogScript([&](HWND) {
        // Relies on the four look buttons having consecutive ids in the order of the looks;
        // LookFlat is 2, so the third is checked.
        for (int Id = SAVER_LOOK_CHROME; Id <= SAVER_LOOK_WIREFRAME; Id++) Looks.push_back(FakeWin32::IsChecked(Id));
        Resolution = FakeWin32::ControlText(SAVER_RESOLUTION);
        Rate = FakeWin32::ControlText(SAVER_MAX_RATE);
        ShowRate = FakeWin32::IsChecked(SAVER_SHOW_RATE);
        FakeWin32::PressButton(IDOK);
    });
    EXPECT_EQ(ShowSaverSettings(nullptr), IDOK);
    EXPECT_EQ(Looks, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Resolution, "33");
    EXPECT_EQ(Rate, "45");
    EXPECT_TRUE(ShowRate);
    // OK with nothing changed keeps the same choice.
    ExpectOptions(ReadSaverOptions(), LookFlat, 33, true, FramePeriodOfRate(45));
}

TEST_F(SaverTest, TheDialogIgnoresOtherCommands)
{
    FakeWin32::SetDialogScript([](HWND) {
        FakeWin32::PressButton(SAVER_SHOW_RATE);  // a check box clicked: WM_COMMAND too
        EXPECT_TRUE(FakeWin32::DialogOpen());
        // Looked at while the script still runs, as the Cancel below ends the dialog.
        EXPECT_TRUE(FakeWin32::CallsNamed({"EndDialog"}).empty());
        FakeWin32::PressButton(IDCANCEL);
    });
    EXPECT_EQ(ShowSaverSettings(nullptr), IDCANCEL);
    EXPECT_TRUE(FakeWin32::CallsNamed({"RegCreateKeyExA", "RegSetValueExA"}).empty());
}

}  // namespace
