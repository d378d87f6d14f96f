#pragma once
// Runs the game from the start-up scene: in the window, or headless on the simulated clock with
// progress lines, until the frame limit or until the game quits.
#include "app/options.h"

int RunGame(const Options& options);
