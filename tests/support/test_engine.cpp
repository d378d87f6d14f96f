/*
 * Builds an engine over a content folder, gives it the game's layers, its own data folder and a
 * fixed random seed, then moves its clock only in frames of one length.
 */
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include "app/game_layers.h"
#include "platform/device/application.h"
#include "platform/random.h"

TestEngine::TestEngine(std::filesystem::path contentDir, float fps) : _frameTime(1.0f / fps) {
  EngineSettings settings;
  settings.contentDir = std::move(contentDir);
  _engine = std::make_unique<Engine>(settings);
  RegisterGameLayers(*_engine);
  // Whatever a test writes to the player's data folder (outboxes, screenshots) stays in its own.
  const std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / "railshot-data";
  Application::SetPersistentDataPath(*_engine, data);
  Random::Seed(*_engine, 1);
  _making.emplace(_engine->ObjectTable());
}

TestEngine::~TestEngine() {
  // Stop adding objects to the engine's table before the table goes with the engine.
  _making.reset();
  _engine.reset();
}

void TestEngine::Step(int frames) {
  for (int i = 0; i < frames; ++i) _engine->Step(_frameTime);
}

void TestEngine::Advance(float seconds) {
  // The microsecond of slack keeps rounding from costing an extra frame: half a second at 60 fps
  // is 30 frames, not 31.
  const double end = _engine->GetClock().realTime + seconds - 1e-6;
  while (_engine->GetClock().realTime < end) _engine->Step(_frameTime);
}
