#pragma once

// What a user sets for the screensaver: the look, the lattice's resolution,
// the rate over the picture, the frame pacing and the time line. Kept per user under
// HKCU\Software\Glimmerax\Saver on Windows; on Linux they come on the mode's
// command line.

#include <cstdint>

// A picture's path, in UTF-8 with its terminating zero, at most.
constexpr uint32_t SaverPicturePathBytes = 1024;

enum SaverLook {
    LookChrome,     // the program's start: environment mapping on
    LookShaded,     // E: no texture, a colour per vertex
    LookFlat,       // E then S: one colour per triangle
    LookWireframe,  // W: the surface as outlines (the backdrop's lie off screen)
    LookCount
};

struct SaverOptions {
    SaverLook Look;
    int32_t Resolution;      // GridSize, MinGridSize to MaxGridSize
    bool ShowRate;           // the frame rate drawn over the picture
    uint32_t FramePeriod;    // microseconds a frame lasts at least; 0: unpaced
    // The time line: how fast it runs, and where it opens.
    double Speed;            // 1: the program's rate; MinSpeed to MaxSpeed
    bool SameOpening;        // open at OpeningTime every run, not at a random point
    uint32_t OpeningTime;    // milliseconds into the time line, to MaxOpeningTime

    // The user's own pictures, as UTF-8 paths; empty: the built-in one.
    char ChromePicture[SaverPicturePathBytes] = {};
    char BackdropPicture[SaverPicturePathBytes] = {};
};

// Sets one of the picture paths; false (and left empty) when it does not fit.
bool SetPicturePath(char (&Target)[SaverPicturePathBytes], const char* Path);

constexpr int32_t DefaultResolution = 25;
// Windows: 60 frames a second at most: no display this is watched on
// refreshes faster to any use, and the swap interval holds it to the
// display's rate below that. There the driver draws on the graphics card,
// and the engine's share of a frame is some 60 microseconds of the CPU.
constexpr uint32_t DefaultFramePeriod = 16667;
// XScreenSaver's modes are paced by --delay, and where Mesa draws on the CPU
// a frame costs what the stock modes' frames cost: 20 frames a second at
// most keep the mode's CPU no higher than lavalite's at its defaults.
constexpr uint32_t DefaultXScreenSaverDelay = 50000;
// XScreenSaver's --delay, in microseconds: a second per frame at most.
constexpr uint32_t MaxFramePeriod = 1000000;
// The dialog's "frames a second at most", the form Windows users set.
constexpr uint32_t MinFrameRateCap = 10;
constexpr uint32_t MaxFrameRateCap = 240;
// --speed, as the stock modes take it: the whole motion slower or faster.
constexpr double MinSpeed = 0.1;
constexpr double MaxSpeed = 10.0;
// The program's clock step halves a sum of two tick counts read as signed,
// so an opening and a run of up to 2^30 milliseconds each (12 days) keep it
// true.
constexpr uint32_t MaxOpeningTime = (1u << 30) - 1;

SaverOptions DefaultSaverOptions();

// The look's name on the command line and in the manual: "chrome",
// "shaded", "flat", "wireframe"; false for any other name.
bool LookFromName(const char* Name, SaverLook& Look);
const char* LookName(SaverLook Look);

// The period of a frame for a cap in frames a second, and back (rounded).
uint32_t FramePeriodOfRate(uint32_t FramesPerSecond);
uint32_t RateOfFramePeriod(uint32_t FramePeriod);

// The options kept for this user; each value missing, of the wrong type or
// out of range is its default.
SaverOptions ReadSaverOptions();
// Keeps the options for this user; false when the key cannot be written.
bool WriteSaverOptions(const SaverOptions& Options);

// After InitRenderer: puts the renderer into the look and resolution, by the
// program's own option keys, so the frames are the ones the program draws.
void ApplySaverOptions(const SaverOptions& Options);
