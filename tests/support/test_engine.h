#pragma once
// A headless engine for tests: fixed-step clock, a chosen content folder and a log capture.
// Time only moves when the test steps it.
#include <filesystem>
#include <memory>

#include "platform/engine.h"
#include "platform/log.h"

class TestEngine {
 public:
  explicit TestEngine(std::filesystem::path contentDir = RAILSHOT_CONTENT_DIR, float fps = 60);
  ~TestEngine();

  Engine& Get() { return *_engine; }
  // Runs whole frames.
  void Step(int frames = 1);
  // Runs frames until at least `seconds` of real (unscaled) time have passed.
  void Advance(float seconds);
  float FrameTime() const { return _frameTime; }
  LogCapture& Log() { return _log; }

  static std::filesystem::path Fixtures() { return RAILSHOT_FIXTURES_DIR; }

 private:
  LogCapture _log;
  std::unique_ptr<Engine> _engine;
  float _frameTime;
};
