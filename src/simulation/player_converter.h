/*
 * Holds the player's state that the logic reads and writes between frames: the way point, the move
 * under way, and the battle, stop and wait marks.
 */
#pragma once
// The entity record of the player character; exactly one per level.
#include <optional>

#include "platform/component.h"
#include "platform/scene_object.h"
#include "simulation/move_to.h"
#include "simulation/way_point_converter.h"

class PlayerConverter : public Component, public MoveInfo {
  RS_REFLECT(PlayerConverter, Component)

 public:
  // The point the player stands at or is walking to: it changes when a walk begins, not when it
  // ends.
  Handle<WayPointConverter> NextWayPoint;
  bool InBattle = false;
  bool IsDead = false;
  bool GameStoppedTag = false;
  // Counted down by frame times, so it may end slightly below zero; test it with > 0.
  float WaitTime = 0;
  // Filled while a move is under way. Battles and the next walk wait until it is empty.
  std::optional<::MoveTo> MoveTo;

  // The engine's current player; absent once its level scene is gone.
  static PlayerConverter* Instance(Engine& engine);

  void Awake() override;
  void Start() override;

  bool IsMoving() const override { return MoveTo.has_value(); }
  float Speed() const override { return _moveSpeed; }
  float RotationSpeed() const override { return _rotationSpeedInDegrees; }
  Transform& MoveTransform() override { return Component::GetTransform(); }

  static void Reflect(TypeBuilder<PlayerConverter>& t) {
    t.Field("_moveSpeed", &PlayerConverter::_moveSpeed).Field("_rotationSpeedInDegrees", &PlayerConverter::_rotationSpeedInDegrees);
    t.Field("_cameraPoint", &PlayerConverter::_cameraPoint);
  }

 private:
  float _moveSpeed = 5.0f;
  float _rotationSpeedInDegrees = 90.0f;
  Handle<SceneObject> _cameraPoint;
};
