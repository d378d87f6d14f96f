#pragma once
// A headless engine for tests: fixed-step clock, a chosen content folder and a log capture.
// Time only moves when the test steps it. While it lives, objects a test makes on its own (a
// configuration asset built in code, a store of prototypes) go into this engine's object table, as
// the engine's own would; with a second test engine, into the newest's.
#include <filesystem>
#include <memory>
#include <optional>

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
  std::optional<ObjectTables::Making> _making;
  float _frameTime;
};
