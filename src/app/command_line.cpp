#include "app/command_line.h"

#include <cstdio>

#include "app/display_options.h"
#include "platform/engine.h"

int RunRailshot(int argc, char** argv) {
  RunOptions display;
  std::string error;
  if (!ParseDisplayOptions(argc, argv, display, error)) {
    std::fprintf(stderr, "railshot: %s\n", error.c_str());
    return 2;
  }
  Engine engine;
  return RunFrames(engine, display);
}
