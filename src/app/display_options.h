#pragma once
// The options of how frames are shown: --headless, --frames N, --fps N, --screenshots DIR,
// --every K, --window WxH. Other options are left to the rest of the command line.
#include <string>

#include "platform/window/app_runner.h"

// False with a message when one of these options has a bad value.
bool ParseDisplayOptions(int argc, char** argv, RunOptions& options, std::string& error);
