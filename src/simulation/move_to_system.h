#pragma once
// Walks and turns every entity with a move order, on the ground plane.
#include "simulation/component_system.h"
#include "simulation/move_to.h"

class Transform;

class MoveToSystem : public ComponentSystem {
 public:
  using ComponentSystem::ComponentSystem;
  static inline const Vector3 UP{0, 1, 0};

  void OnUpdate() override;
  // One frame of the move; true when the entity arrived (it then stands exactly at the target).
  static bool MoveAction(const MoveTo& order, MoveInfo& entity, Transform& t);
};
