#pragma once
// A level of the fixture content running with the entity registry, stepped by hand.
#include <string>

#include "core/events.h"
#include "flow/game_controller.h"
#include "platform/content/scene_manager.h"
#include "simulation/entity_manager.h"
#include "simulation/player_converter.h"
#include "support/test_engine.h"

class LevelFixture {
 public:
  explicit LevelFixture(const std::string& scene, const std::filesystem::path& content = TestEngine::Fixtures() / "levels")
      : engine(content) {
    EntityManager::Init();
    GameController::LoadLevel("scenes/" + scene);
    engine.Step();  // the load happens at the end of this frame
  }

  PlayerConverter& Player() { return *PlayerConverter::Instance(); }
  SceneObject& Object(const std::string& name) { return *SceneObject::Find(name); }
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
};
