// The screensaver's command line, in the Windows forms and the XScreenSaver options.

#include "saver/saver_args.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "iso/lattice.h"

namespace {

// Turns two unlike command lines into one SaverArgs. The Windows parser looks at one letter and a
// decimal handle and reports no errors: what it doesn't know opens the settings. The XScreenSaver
// parser walks its arguments from left to right, lets a later option override an earlier one, and
// stops at the first mistake with a usage result that carries the reason. Both start from the same
// base of defaults, and the number readers write their output only on success, so a refused value
// stays out of the options.
bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

// A window handle in decimal, as Windows passes it; 0 when there is none or
// it does not fit 32 bits (a handle no window has).
HWND ParseHandle(const char* Text)
{
    while (IsBlank(*Text) || *Text == ':') Text++;
    uint64_t Value = 0;
    int Digits = 0;
    while (*Text >= '0' && *Text <= '9') {
        Value = Value * 10 + static_cast<uint64_t>(*Text - '0');
        // Checked after each digit, so Value is at most 0xFFFFFFFF before the next multiplication
        // and the 64-bit sum can't wrap. 4294967295 passes, 4294967296 gives null.
        if (Value > 0xFFFFFFFFu) return nullptr;
        Text++;
        Digits++;
    }
    // Reading stops at the first character that is no digit, and what follows is ignored; only a
    // text with no digit at all counts as no handle.
    if (Digits == 0) return nullptr;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(Value));
}

// An X window id as XScreenSaver passes it: hex with 0x, or decimal.
HWND ParseWindowId(const char* Text)
{
    if (Text == nullptr || *Text == '\0') return nullptr;
    char* End = nullptr;
    // Base 0 lets the prefix choose, so 0x2A and 42 both give 42. A number too long for the type
    // comes back as its maximum, which the 32-bit check below refuses.
    unsigned long long Value = strtoull(Text, &End, 0);
    // The whole text must be a number, unlike in ParseHandle. Zero is refused because a null
    // window means "none" to the callers.
    if (End == Text || *End != '\0' || Value == 0 || Value > 0xFFFFFFFFu) return nullptr;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(Value));
}

// Matches the whole name, case included, after one or two dashes: -root and --root both match
// "root", ---root doesn't.
bool IsFlag(const char* Arg, const char* Name)
{
    if (Arg[0] != '-') return false;
    const char* Body = Arg[1] == '-' ? Arg + 2 : Arg + 1;
    return strcmp(Body, Name) == 0;
}

// A whole decimal number from Low to High, or false.
bool ParseNumber(const char* Text, long Low, long High, long& Value)
{
    // strtol would skip leading blanks and take a sign; asking for a digit first refuses " 5",
    // "+5" and "-5", and the empty text too.
    if (Text == nullptr || *Text < '0' || *Text > '9') return false;
    char* End = nullptr;
    long Parsed = strtol(Text, &End, 10);
    // An overflowing number is clamped by strtol to LONG_MAX, so the range check catches it as
    // long as High is below that.
    if (*End != '\0' || Parsed < Low || Parsed > High) return false;
    Value = Parsed;
    return true;
}

// The values go by position: a field added to SaverArgs needs its place here too.
SaverArgs Base(SaverMode Mode) { return SaverArgs{Mode, nullptr, false, DefaultSaverOptions(), false, false, ""}; }

// XScreenSaver's modes have a pacing of their own.
SaverArgs XScreenSaverBase(SaverMode Mode)
{
    SaverArgs Args = Base(Mode);
    Args.Options.FramePeriod = DefaultXScreenSaverDelay;
    return Args;
}

// The usage, with the reason in one line.
SaverArgs Refused(const char* Format, ...)
{
    // Starts afresh, so the options read before the mistake are dropped. Callers pass the user's
    // text as an argument and not as Format, since a % in it would be taken for a conversion.
    // vsnprintf cuts a long reason to fit Problem, with its terminator.
    SaverArgs Args = XScreenSaverBase(SaverUsage);
    va_list Values;
    va_start(Values, Format);
    vsnprintf(Args.Problem, sizeof Args.Problem, Format, Values);
    va_end(Values);
    return Args;
}

// A decimal number from Low to High, as the stock modes' --speed takes it.
bool ParseDecimal(const char* Text, double Low, double High, double& Value)
{
    // The first character must be a digit or a point, which keeps out signs, blanks, "inf" and
    // "nan" that strtod would accept. ".5" reads as 0.5; a lone "." converts nothing, so End stays
    // on it and the next check refuses it.
    if (Text == nullptr || ((*Text < '0' || *Text > '9') && *Text != '.')) return false;
    char* End = nullptr;
    double Parsed = strtod(Text, &End);
    if (*End != '\0' || !(Parsed >= Low && Parsed <= High)) return false;
    Value = Parsed;
    return true;
}

}  // namespace

// Only the first option counts, and of it only the letter: "/settings" runs the saver just as "/s"
// does.
SaverArgs ParseSaverCommandLine(const char* CommandLine)
{
    SaverArgs Args = Base(SaverSettings);
    const char* Text = CommandLine != nullptr ? CommandLine : "";
    while (IsBlank(*Text)) Text++;
    // Double-clicked, or "Configure" on old Windows: the settings.
    if (*Text == '\0') return Args;
    // Text that doesn't start as an option opens the settings, the same as no text.
    if (*Text != '/' && *Text != '-') return Args;
    Text++;
    switch (*Text) {
    case 'c': case 'C':
        // The mode stays SaverSettings; the handle only names the owner. "/c:1234" gives window
        // 1234, since ParseHandle skips the colon, and a bare "/c" gives null.
        Args.Window = ParseHandle(Text + 1);
        return Args;
    case 'p': case 'P':
    case 'l': case 'L':  // the preview's older name
        Args.Window = ParseHandle(Text + 1);
        // A preview has to have a parent to draw into, so without a readable handle the mode
        // becomes one that does nothing.
        Args.Mode = Args.Window != nullptr ? SaverPreview : SaverIgnored;
        Args.ParentMustBeChild = true;
        return Args;
    case 's': case 'S':
        Args.Mode = SaverRun;
        return Args;
    case 'a': case 'A':  // the Windows 9x password dialog: not ours to show
        Args.Mode = SaverIgnored;
        return Args;
    default:
        return Args;
    }
}

// The ranges and defaults are written out here by hand, apart from the constants the parser checks
// against; a change to either must be made in both.
const char SaverHelpText[] =
    "usage: glimmerax-saver [--root | --window-id ID | --window] [--look LOOK | --wireframe]\n"
    "                       [--grid N] [--fps | --no-fps] [--delay USEC] [--speed X]\n"
    "                       [--opening MS] [--chrome-picture FILE] [--backdrop FILE] [--help]\n"
    "Three chrome blobs melting into one another: an XScreenSaver display mode.\n"
    "  --root           draw on $XSCREENSAVER_WINDOW, or the root window without it\n"
    "  --window-id ID   draw into the X window ID (hex with 0x, or decimal)\n"
    "  --window         draw in a window of its own, ended by a key or the mouse (default)\n"
    "  --look LOOK      chrome (default), shaded, flat or wireframe\n"
    "  --wireframe      the same as --look wireframe\n"
    "  --grid N         the lattice's resolution, 5 to 50 (default 25)\n"
    "  --fps, --no-fps  draw the frames a second, the load and the polygons, or not (default)\n"
    "  --delay USEC     at least USEC microseconds a frame, 0 to 1000000; 0 draws as\n"
    "                   fast as it can (default 50000: 20 frames a second at most)\n"
    "  --speed X        the motion X times as fast, 0.1 to 10 (default 1)\n"
    "  --opening MS     open at MS milliseconds into the motion every run, 0 to 1073741823\n"
    "                   (default: a point drawn anew each run)\n"
    "  --chrome-picture FILE  reflect your own picture (BMP, PNG or JPEG) in the chrome\n"
    "  --backdrop FILE  draw your own picture (BMP, PNG or JPEG) behind the blobs;\n"
    "                   a file that cannot be read gives the built-in picture\n"
    "  --help           print this and exit\n";

// The last of several conflicting options wins: "--root --window" opens a window. Each branch that
// uses a value steps Index over it, or the value would be read as the next option.
SaverArgs ParseXScreenSaverArgs(int Count, const char* const* Args, const char* ScreensaverWindow)
{
    // A mode started by hand opens a window of its own, as the daemon's
    // other modes do.
    SaverArgs Result = XScreenSaverBase(SaverWindowed);
    for (int Index = 1; Index < Count; Index++) {
        const char* Arg = Args[Index];
        const char* Value = Index + 1 < Count ? Args[Index + 1] : nullptr;
        long Number = 0;
        // An option that takes a value and has none.
        static const char* const Valued[] = {"window-id", "look", "grid",           "delay",
                                             "speed",     "opening", "chrome-picture", "backdrop"};
        // Every option that reads Value must be listed, because the branches below don't check it
        // for null. SetPicturePath even accepts null, so a final --backdrop would pass as the
        // built-in picture. A value is whatever comes next, dashes or not: "--look --root" is
        // refused for the look "--root".
        for (const char* Name : Valued) {
            if (IsFlag(Arg, Name) && Value == nullptr) return Refused("%s needs a value", Arg);
        }
        // Returns at once: a mistake after --help goes unnoticed, one before it has already been
        // refused.
        if (IsFlag(Arg, "help") || IsFlag(Arg, "h")) {
            return XScreenSaverBase(SaverHelp);
        } else if (IsFlag(Arg, "root")) {
            // The three options that choose where to draw each set the same four fields, so that
            // nothing of an earlier choice is left over. Here an id that is unset or unreadable
            // falls back to the desktop.
            Result.Mode = SaverPreview;
            Result.Window = ParseWindowId(ScreensaverWindow);
            Result.OnDesktop = Result.Window == nullptr;
            Result.MissingParentIsError = false;
        } else if (IsFlag(Arg, "window-id")) {
            Result.Window = ParseWindowId(Value);
            if (Result.Window == nullptr) return Refused("%s takes an X window id, not %s", Arg, Value);
            Index++;
            Result.Mode = SaverPreview;
            Result.OnDesktop = false;
            Result.MissingParentIsError = true;
        } else if (IsFlag(Arg, "window")) {
            Result.Mode = SaverWindowed;
            Result.Window = nullptr;
            Result.OnDesktop = false;
            Result.MissingParentIsError = false;
        } else if (IsFlag(Arg, "fps")) {
            Result.Options.ShowRate = true;
        } else if (IsFlag(Arg, "no-fps")) {
            Result.Options.ShowRate = false;
        } else if (IsFlag(Arg, "wireframe")) {
            // Shares its field with --look, so the later of the two decides.
            Result.Options.Look = LookWireframe;
        } else if (IsFlag(Arg, "look")) {
            if (!LookFromName(Value, Result.Options.Look)) {
                return Refused("%s takes chrome, shaded, flat or wireframe, not %s", Arg, Value);
            }
            Index++;
        } else if (IsFlag(Arg, "grid")) {
            if (!ParseNumber(Value, MinGridSize, MaxGridSize, Number)) {
                return Refused("%s takes %d to %d, not %s", Arg, MinGridSize, MaxGridSize, Value);
            }
            Result.Options.Resolution = static_cast<int32_t>(Number);
            Index++;
        } else if (IsFlag(Arg, "chrome-picture") || IsFlag(Arg, "backdrop")) {
            // A reference to the array, not a pointer, because SetPicturePath takes its target
            // with the size in the type.
            char(&Path)[SaverPicturePathBytes] =
                IsFlag(Arg, "backdrop") ? Result.Options.BackdropPicture : Result.Options.ChromePicture;
            // Fails only on length; whether the file can be read isn't checked here. An empty
            // value chooses the built-in picture.
            if (!SetPicturePath(Path, Value)) {
                return Refused("%s takes a path shorter than %u bytes", Arg, static_cast<unsigned>(SaverPicturePathBytes));
            }
            Index++;
        } else if (IsFlag(Arg, "delay")) {
            if (!ParseNumber(Value, 0, MaxFramePeriod, Number)) {
                return Refused("%s takes 0 to %u microseconds, not %s", Arg, static_cast<unsigned>(MaxFramePeriod), Value);
            }
            Result.Options.FramePeriod = static_cast<uint32_t>(Number);
            Index++;
        } else if (IsFlag(Arg, "speed")) {
            // Written straight into the options, as ParseDecimal stores nothing unless the number
            // is in range. The limits in the message are typed by hand and must follow MinSpeed
            // and MaxSpeed.
            if (!ParseDecimal(Value, MinSpeed, MaxSpeed, Result.Options.Speed)) {
                return Refused("%s takes 0.1 to 10, not %s", Arg, Value);
            }
            Index++;
        } else if (IsFlag(Arg, "opening")) {
            if (!ParseNumber(Value, 0, MaxOpeningTime, Number)) {
                return Refused("%s takes 0 to %u milliseconds, not %s", Arg, static_cast<unsigned>(MaxOpeningTime),
                               Value);
            }
            // The flag is needed beside the time: OpeningTime is 0 by default, so "--opening 0"
            // could not otherwise be told from no option.
            Result.Options.SameOpening = true;
            Result.Options.OpeningTime = static_cast<uint32_t>(Number);
            Index++;
        } else {
            // Plain words end here too, since no argument is taken without an option before it.
            return Refused("unrecognised option: %s", Arg);
        }
    }
    return Result;
}
