#pragma once

// The screensaver's one entry for every mode and both systems: finds the
// pictures beside the program, shows the settings box, or runs the frame
// loop in its window until a rule of the mode ends it. Returns the exit code.

#include "saver/saver_args.h"

int SaverMain(const SaverArgs& Args);
