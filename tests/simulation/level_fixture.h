#pragma once
// A level of the fixture content running with the entity registry, stepped by hand.
#include <string>
#include <vector>

#include "core/events.h"
#include "flow/game_controller.h"
#include "platform/content/scene_manager.h"
#include "simulation/entity_manager.h"
#include "simulation/player_converter.h"
#include "support/test_engine.h"

class LevelFixture {
 public:
  // The level's events, counted from before the registry starts.
  struct Heard {
    explicit Heard(Engine& engine) {
      GlobalEvents& events = GlobalEvents::Of(engine);
      subscriptions.Add(events.OnLevelFinished.Connect<&Heard::Finished>(this));
      subscriptions.Add(events.OnLevelFailed.Connect<&Heard::Failed>(this));
      subscriptions.Add(events.OnLevelStarted.Connect<&Heard::Started>(this));
      subscriptions.Add(events.OnTotalEnemiesWereCalculated.Connect<&Heard::Total>(this));
    }
    void Finished() { ++finished; }
    void Failed() { ++failed; }
    void Started() { ++started; }
    void Total(int n) { totals.push_back(n); }

    int finished = 0;
    int failed = 0;
    int started = 0;
    std::vector<int> totals;
    Subscriptions subscriptions;
  };

  explicit LevelFixture(const std::string& scene, const std::filesystem::path& content = TestEngine::Fixtures() / "levels")
      : engine(content), heard(engine.Get()) {
    EntityManager::Init(engine.Get());
    GameController::LoadLevel(engine.Get(), "scenes/" + scene);
    engine.Step();  // the load happens at the end of this frame
  }

  PlayerConverter& Player() { return *PlayerConverter::Instance(engine.Get()); }
  SceneObject& Object(const std::string& name) { return *SceneObject::Find(engine.Get(), name); }
  template <class T>
  T& Get(const std::string& name) {
    return *Object(name).GetComponentInChildren<T>(true);
  }
  // Steps until `done` holds (true) or the frame budget runs out (false).
  template <class F>
  bool StepUntil(F&& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine.Step();
    }
    return done();
  }

  TestEngine engine;
  Heard heard;
};
