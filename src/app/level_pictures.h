#pragma once
// `railshot pictures DIR`: frames of the shipped levels for the README and for people judging the
// look, rendered headless at the window size (540x960 by default): the first level's start, a
// shot, a battle and a ragdoll in flight, then a battle of the first level of every other weather. The bot
// plays on a fresh profile in a folder of its own, so no saved game is touched; once a level has
// given its pictures the next one pictured is launched.
#include "app/options.h"

// The exit code: 0 when every picture was written.
int RunLevelPictures(const Options& options, const std::string& folder);
