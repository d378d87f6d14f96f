#include "app/command_line.h"

#include "platform/engine.h"

int RunRailshot(int, char**) {
  Engine engine;
  engine.Step(1.0f / 60);
  return 0;
}
