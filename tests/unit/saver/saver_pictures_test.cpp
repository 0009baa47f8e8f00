// The screensaver's pictures: the user's own by a path in any language,
// kept per user and given on the mode's command line; the built-in ones
// from the folder or the scr; a chosen file that does not read.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "saver/saver_args.h"
#include "saver/saver_main.h"
#include "saver/saver_pictures.h"
#include "saver/settings_dialog.h"
#include "saver/settings_ids.h"
#include "saver/wide_text.h"
#include "tests/support/bmp_file.h"
#include "tests/unit/saver/saver_fixture.h"

namespace {

// Runs the saver's picture handling from end to end against a fake Win32: command line and
// registry give a path in SaverOptions, LoadSaverPictures turns the options into pictures, and the
// settings dialog edits the same stored values. An empty path stands for the built-in picture
// throughout. The TEST_F cases share the fake's registry, files, call log and heap count, so what
// a case needs must be set before the call under test. The tests write values under this key
// directly to give the reader data that WriteSaverOptions would not be asked to store.
const char Key[] = "Software\\Glimmerax\\Saver";

// A plain picture of the given size, told apart from the built-in 4 x 2.
std::vector<uint8_t> BmpOfSize(int32_t Width, int32_t Height)
{
    // Three bytes a pixel and no row padding, which holds for BMP only when the width is a
    // multiple of 4: 8 x 4 gives rows of 24 bytes and 96 bytes in all.
    BmpFields Fields;
    Fields.Width = Width;
    Fields.Height = Height;
    Fields.SizeImage = static_cast<uint32_t>(Width * Height * 3);
    return BmpFile(Fields, 0, Fields.SizeImage);
}

TEST(SaverPictureOptions, TheModeTakesAFileForEachPicture)
{
    struct Case {
        std::vector<const char*> Flags;
        SaverMode Mode;
        const char* Chrome;
        const char* Backdrop;
    };
    // With its ending zero this path takes SaverPicturePathBytes + 1 bytes. The case below expects
    // the usage mode and an empty path, not a path cut to fit.
    const std::string Long(SaverPicturePathBytes, 'x');
    // One dash or two are both taken, and the order of the options is free. An empty value is
    // valid and means the built-in picture, while an option with no value after it is a usage
    // error.
    const Case Cases[] = {
        {{"--chrome-picture", "me.png"}, SaverWindowed, "me.png", ""},
        {{"-backdrop", "/home/ana/Fotos/playa.jpg", "--root"}, SaverPreview, "", "/home/ana/Fotos/playa.jpg"},
        {{"--backdrop", "Фото.jpg", "--chrome-picture", "été.png"}, SaverWindowed, "été.png", "Фото.jpg"},
        {{"--backdrop", ""}, SaverWindowed, "", ""},
        {{"--backdrop"}, SaverUsage, "", ""},
        {{"--chrome-picture", Long.c_str()}, SaverUsage, "", ""},
    };
    for (const Case& C : Cases) {
        std::vector<const char*> Argv = {"glimmerax-saver"};
        Argv.insert(Argv.end(), C.Flags.begin(), C.Flags.end());
        SCOPED_TRACE(Argv.size() > 1 ? std::string(Argv[1]) + " " + (Argv.size() > 2 ? Argv[2] : "") : "");
        // No null pointer follows the last entry, so the parser has to stop by the count: for a
        // lone "--backdrop" the count is 2 and there is no Argv[2] to read.
        SaverArgs Args = ParseXScreenSaverArgs(static_cast<int>(Argv.size()), Argv.data(), nullptr);
        EXPECT_EQ(Args.Mode, C.Mode);
        EXPECT_STREQ(Args.Options.ChromePicture, C.Chrome);
        EXPECT_STREQ(Args.Options.BackdropPicture, C.Backdrop);
    }
    for (const char* Option : {"--chrome-picture", "--backdrop"}) {
        EXPECT_NE(std::string(SaverHelpText).find(Option), std::string::npos) << Option;
    }
}

TEST_F(SaverTest, ChosenPathsAreKeptAsTheirUtf8Bytes)
{
    SaverOptions Options = DefaultSaverOptions();
    ASSERT_TRUE(SetPicturePath(Options.ChromePicture, "C:\\Users\\Zoë\\Pictures\\海.jpg"));
    ASSERT_TRUE(WriteSaverOptions(Options));
    SaverOptions Read = ReadSaverOptions();
    EXPECT_STREQ(Read.ChromePicture, "C:\\Users\\Zoë\\Pictures\\海.jpg");
    EXPECT_STREQ(Read.BackdropPicture, "") << "the built-in one, kept as an empty value";

    // A value of another type, one with a zero inside, or one too long for
    // a path: the built-in picture.
    const std::vector<BYTE> WithZero = {'a', 0, 'b'};
    // A good path was stored here above, so an empty result now comes from the wrong type and not
    // from a missing value.
    FakeWin32::SetRegistryValue(Key, "ChromePicture", REG_DWORD, {1, 0, 0, 0});
    // Read as a C string this would pass for the path "a"; the whole value has to be refused
    // instead.
    FakeWin32::SetRegistryValue(Key, "BackdropPicture", REG_BINARY, WithZero);
    EXPECT_STREQ(ReadSaverOptions().ChromePicture, "");
    EXPECT_STREQ(ReadSaverOptions().BackdropPicture, "");
    // Exactly as many bytes as the limit and no zero among them, so no room is left for the ending
    // zero.
    FakeWin32::SetRegistryValue(Key, "BackdropPicture", REG_BINARY, std::vector<BYTE>(SaverPicturePathBytes, 'x'));
    EXPECT_STREQ(ReadSaverOptions().BackdropPicture, "");
}

TEST(SaverWideText, PathsInAnyLanguageGoBothWays)
{
    for (const char* Text : {"plain.png", "été.jpg", "Фото", "海の写真.png", "😀.bmp", ""}) {
        // The sizes count the ending zero. The emoji is the case outside the 16-bit range: four
        // bytes in UTF-8 and a surrogate pair in UTF-16.
        WCHAR Wide[64];
        char Back[64];
        ASSERT_TRUE(WideFromUtf8(Text, Wide, 64)) << Text;
        ASSERT_TRUE(Utf8FromWide(Wide, Back, 64)) << Text;
        EXPECT_STREQ(Back, Text);
    }
    WCHAR Wide[8];
    // A lead byte that promises one more byte, with the string ending instead.
    EXPECT_FALSE(WideFromUtf8("\xC3", Wide, 8)) << "cut short";
    EXPECT_FALSE(WideFromUtf8("\xC0\xAF", Wide, 8)) << "overlong";
    EXPECT_FALSE(WideFromUtf8("\xED\xA0\x80", Wide, 8)) << "a surrogate";
    // 17 characters for 8 places: the conversion fails and does not hand back a shortened path,
    // which could name another file.
    EXPECT_FALSE(WideFromUtf8("longer than eight", Wide, 8));
    // A high surrogate must be followed by a low one, and 'a' is not. Eight bytes would be ample
    // for the text, so the failure is about the pairing and not the room.
    const WCHAR Lone[] = {0xD800, 'a', 0};
    char Back[8];
    EXPECT_FALSE(Utf8FromWide(Lone, Back, 8));
}

TEST_F(SaverTest, AChosenFileTakesThePlaceOfTheBuiltInPicture)
{
    FakeWin32::AddFile("/home/zoë/海.bmp", BmpOfSize(8, 4));
    SaverOptions Options = DefaultSaverOptions();
    SetPicturePath(Options.BackdropPicture, "/home/zoë/海.bmp");
    SaverPictures Pictures;
    ASSERT_TRUE(LoadSaverPictures(Options, Pictures));
    EXPECT_EQ(Pictures.Backdrop.Width, 8);
    EXPECT_EQ(Pictures.Backdrop.Height, 4);
    EXPECT_EQ(Pictures.Chrome.Width, 4) << "the built-in chrome";
    // The whole list is compared, so the chosen file is opened once, by its wide name, and the
    // built-in pictures add no CreateFileW call.
    EXPECT_EQ(FakeWin32::CallsNamed({"CreateFileW"}), std::vector<std::string>{"CreateFileW(/home/zoë/海.bmp)"});
    FreeSaverPictures(Pictures);
    EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 0);
}

TEST_F(SaverTest, AChosenFileThatDoesNotReadIsOneLineAndTheBuiltInPicture)
{
    struct Case {
        const char* Path;
        // The loop adds the file only when there are bytes.
        std::vector<uint8_t> Bytes;  // empty: no such file
        const char* Line;
    };
    // Each entry fails at a later stage: opening, telling the format, decoding. half.png has the
    // full eight-byte PNG signature, so it is recognised as a picture before it proves too short.
    const Case Cases[] = {
        {"gone.png", {}, "glimmerax-saver: gone.png: The file cannot be opened. The built-in picture is shown instead.\n"},
        {"notes.txt", {'h', 'i', '\n'},
         "glimmerax-saver: notes.txt: The file is not a BMP, PNG or JPEG picture. The built-in picture is shown "
         "instead.\n"},
        {"half.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0},
         "glimmerax-saver: half.png: The picture is damaged or cut short. The built-in picture is shown instead.\n"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Path);
        // GoogleTest calls SetUp once for the whole test; calling it again gives each case the
        // fixture's starting state.
        SetUp();
        if (!C.Bytes.empty()) FakeWin32::AddFile(C.Path, C.Bytes);
        SaverOptions Options = DefaultSaverOptions();
        SetPicturePath(Options.ChromePicture, C.Path);
        SaverPictures Pictures;
        testing::internal::CaptureStderr();
        // A chosen file that fails is not a failed load: the result is still true, with the 4 x 2
        // built-in picture in its place.
        ASSERT_TRUE(LoadSaverPictures(Options, Pictures));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), C.Line);
        EXPECT_EQ(Pictures.Chrome.Width, 4);
        EXPECT_EQ(Pictures.Chrome.Height, 2);
        FreeSaverPictures(Pictures);
        EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 0);
    }
}

TEST_F(SaverTest, NoBuiltInPictureMeansNothingToShowWhateverWasChosen)
{
    FakeWin32::RemoveFile("background.bmp");
    FakeWin32::AddFile("mine.bmp", BmpOfSize(8, 4));
    SaverOptions Options = DefaultSaverOptions();
    SetPicturePath(Options.ChromePicture, "mine.bmp");
    SetPicturePath(Options.BackdropPicture, "mine.bmp");
    SaverPictures Pictures;
    // Both chosen files would read, yet the load fails, because the built-in picture is required
    // even where it would not be shown.
    EXPECT_FALSE(LoadSaverPictures(Options, Pictures));
    // Nothing is freed here by the test, so a failed load has to release whatever it had already
    // allocated.
    EXPECT_EQ(FakeWin32::HeapBlocksInUse(), 0);
}

// The ending zero is left out, so values stored this way make the reader go by the value's length.
std::vector<BYTE> Utf8Bytes(const std::string& Text) { return std::vector<BYTE>(Text.begin(), Text.end()); }

TEST_F(SaverTest, TheDialogsRowsShowChooseAndGoBackToTheBuiltInPicture)
{
    // Kept before: a backdrop that reads, a chrome picture that has gone.
    FakeWin32::AddFile("D:\\Фото\\plage.png", BmpOfSize(8, 4));
    FakeWin32::SetRegistryValue(Key, "BackdropPicture", REG_BINARY, Utf8Bytes("D:\\Фото\\plage.png"));
    FakeWin32::SetRegistryValue(Key, "ChromePicture", REG_BINARY, Utf8Bytes("C:\\old\\gone.jpg"));
    FakeWin32::AddFile("C:\\Users\\Zoë\\海.bmp", BmpOfSize(8, 4));
    std::vector<std::string> Seen;
    // The script runs inside ShowSaverSettings, so it only notes what the rows say; the texts are
    // compared once the dialog has closed.
    FakeWin32::SetDialogScript([&Seen](HWND) {
        Seen.push_back(FakeWin32::ControlText(SAVER_CHROME_PICTURE_NAME));
        Seen.push_back(FakeWin32::ControlText(SAVER_BACKDROP_PICTURE_NAME));
        // Cancelled in the Open dialog: the row as it was.
        FakeWin32::PressButton(SAVER_CHROME_PICTURE_CHOOSE);
        Seen.push_back(FakeWin32::ControlText(SAVER_CHROME_PICTURE_NAME));
        // Until this call the fake's Open dialog counts as cancelled, which is why the first press
        // left the row alone.
        FakeWin32::SetOpenFileChoice("C:\\Users\\Zoë\\海.bmp");
        FakeWin32::PressButton(SAVER_CHROME_PICTURE_CHOOSE);
        Seen.push_back(FakeWin32::ControlText(SAVER_CHROME_PICTURE_NAME));
        FakeWin32::PressButton(SAVER_BACKDROP_PICTURE_BUILT_IN);
        Seen.push_back(FakeWin32::ControlText(SAVER_BACKDROP_PICTURE_NAME));
        FakeWin32::PressButton(IDOK);
    });
    EXPECT_EQ(ShowSaverSettings(nullptr), IDOK);
    // In the order of the pushes: both rows at opening, chrome after the cancel, chrome after the
    // choice, backdrop after going back. A row shows the file name without its folder.
    const std::vector<std::string> Expected = {
        "gone.jpg: The file cannot be opened. The built-in picture is shown.",
        "plage.png",
        "gone.jpg: The file cannot be opened. The built-in picture is shown.",
        "海.bmp",
        "The built-in picture",
    };
    EXPECT_EQ(Seen, Expected);
    // One for each press of the chrome row's choose button; going back to the built-in picture
    // opens no file dialog.
    EXPECT_EQ(FakeWin32::CallsNamed({"GetOpenFileNameW"}).size(), 2u);
    // Read back from the registry, so this shows what OK stored: the new chrome path in full, and
    // an empty backdrop in place of the earlier one.
    SaverOptions Kept = ReadSaverOptions();
    EXPECT_STREQ(Kept.ChromePicture, "C:\\Users\\Zoë\\海.bmp");
    EXPECT_STREQ(Kept.BackdropPicture, "");
}

TEST_F(SaverTest, TheDialogsRowsKeepNothingOnCancel)
{
    FakeWin32::AddFile("mine.bmp", BmpOfSize(8, 4));
    FakeWin32::SetDialogScript([](HWND) {
        FakeWin32::SetOpenFileChoice("mine.bmp");
        FakeWin32::PressButton(SAVER_BACKDROP_PICTURE_CHOOSE);
        FakeWin32::PressButton(IDCANCEL);
    });
    EXPECT_EQ(ShowSaverSettings(nullptr), IDCANCEL);
    // Nothing was stored before the dialog, so a path here could only have come from the cancelled
    // choice.
    EXPECT_STREQ(ReadSaverOptions().BackdropPicture, "");
}

}  // namespace
