#pragma once
// The railshot command: parses the options and runs the game, the headless runner or a tool.
int RunRailshot(int argc, char** argv);
