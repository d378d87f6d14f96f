#pragma once
// Runs the engine's frames: in an SDL window (OpenGL ES context, vsync, real frame time) or
// headless (offscreen rendering, a fixed frame time), writing PNG frames when asked.
#include <filesystem>
#include <functional>

class Engine;

struct RunOptions {
  bool headless = false;
  int frames = 0;  // stop after this many frames; 0: until the window closes or the game quits
  float fps = 60;  // frame rate of the headless clock
  std::filesystem::path screenshots;  // empty: none
  int every = 1;                      // a screenshot every this many frames
  int width = 540;
  int height = 960;
  std::function<void(int frame)> afterFrame;  // called after every frame, numbered from 1
};

// Returns the process exit code. Without a display the window falls back to headless, saying so.
int RunFrames(Engine& engine, const RunOptions& options);
