#pragma once
// During a battle, slowly turns the player toward the nearest living enemy's head.
#include "platform/math.h"
#include "simulation/component_system.h"

class LookAtEnemiesSystem : public ComponentSystem {
 public:
  static inline const float MAX_VISIBLE_ANGLE = 12.0f;
  static inline const float ROTATION_SPEED_DISTANCE = 10.0f;
  static inline const float ROTATION_SPEED_MULTIPLY = 10.0f;
  static inline const float ROTATION_SPEED_ANGLE = 1.0f;
  static inline const Vector3 UP{0, 1, 0};

  using ComponentSystem::ComponentSystem;
  void OnUpdate() override;
  // The head pivot of the nearest living enemy as of the last battle frame in the engine that found
  // one (kept across levels).
  static Vector3 GetLastLookAt(Engine& engine);
};
