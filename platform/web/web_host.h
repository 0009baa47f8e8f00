#pragma once

// What the areas of the browser's host share. The page holds one canvas,
// so the host keeps one surface with one WebGL context on it.

#include "platform/emulated/emulated_host.h"

// The canvas the window draws into, as html5.h names targets.
constexpr const char* WebCanvasTarget = "#canvas";

// The page's events reach the queue from the window's making to its end.
void WebStartWindowEvents();
void WebStopWindowEvents();
// Called once a frame is out: the test clock moves on.
void WebFramePresented();

// The page's state line and the end of the run, for the visitor.
void WebShowEnded(int ExitCode);
