#pragma once
// The entity records of non-player characters. The record sits on a direct child of the character's
// root, which carries the character's EnemyInfo, AnimationHandler and RagDollController.
#include <optional>

#include "platform/component.h"
#include "platform/scene_object.h"
#include "simulation/move_to.h"
#include "simulation/way_point_converter.h"

class EnemyInfo;
class AnimationHandler;

class HumanConverter : public Component, public MoveInfo {
  RS_REFLECT(HumanConverter, Component)

 public:
  Handle<WayPointConverter> WayPoint;
  bool IsPaused = false;
  bool IsDead = false;
  Handle<::AnimationHandler> AnimationHandler;
  std::optional<::MoveTo> MoveTo;

  void Awake() override;

  bool IsMoving() const override { return MoveTo.has_value(); }
  float Speed() const override { return _speed; }
  float RotationSpeed() const override { return _rotateSpeed; }
  Transform& MoveTransform() override { return GetTransform(); }

  // The character's root (the parent of the record's own object).
  Transform& GetTransform() const;
  // The pivot of the first HeadManager below the root, depth first (the root itself when none).
  Transform& GetHeadTransform() const;
  void StartBattle();
  EnemyInfo* GetEnemyInfo() const;
  // How the character moves now: along its move order at its speed while it runs, zero while it
  // stands, lies, is paused or the game is.
  Vector3 Velocity() const;

 private:
  Handle<EnemyInfo> _enemyInfo;
  mutable Handle<SceneObject> _headPivot;  // found once; looked for again if it goes
  float _speed = 0;
  float _rotateSpeed = 0;
};

class EnemyConverter : public HumanConverter {
  RS_REFLECT(EnemyConverter, HumanConverter)

 public:
  void Awake() override;
};

class FriendConverter : public HumanConverter {
  RS_REFLECT(FriendConverter, HumanConverter)

 public:
  Handle<WayPointConverter> NextWayPoint;
  void Awake() override;
};
