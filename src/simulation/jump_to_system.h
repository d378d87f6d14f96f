#pragma once
// Sets the height of every moving entity so that a move between heights follows a jump arc.
#include <cmath>

#include "simulation/component_system.h"
#include "simulation/move_to.h"

class Transform;

class JumpToSystem : public ComponentSystem {
 public:
  using ComponentSystem::ComponentSystem;
  static inline const float ANGLE = 2.0943952f;  // 120 degrees of the sine over the whole move
  static inline const float ANGLE_HEIGHT = std::sin(ANGLE);

  void OnUpdate() override;
  static void JumpAction(const MoveTo& order, Transform& t);
};
