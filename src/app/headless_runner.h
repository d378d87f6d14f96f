#pragma once
// Runs the game without a window on the simulated clock: from the start-up scene, frame after frame,
// printing progress lines, until the frame limit.
#include "app/options.h"

int RunHeadless(const Options& options);
