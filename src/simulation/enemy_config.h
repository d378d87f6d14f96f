/*
 * Keeps the hit points and speeds that EnemyInfo and HumanConverter copy in their Awake, so later
 * changes do not reach characters already awake.
 */
#pragma once
// The tuning of a kind of character, shared by many.
#include "platform/asset.h"

class EnemyConfig : public Asset {
  RS_REFLECT(EnemyConfig, Asset)

 public:
  int HitPoints() const { return _hitPoints; }
  float MoveSpeed() const { return _moveSpeed; }
  float RotationSpeedInDegrees() const { return _rotationSpeedInDegrees; }

  static void Reflect(TypeBuilder<EnemyConfig>& t) {
    t.Field("_hitPoints", &EnemyConfig::_hitPoints).Field("_moveSpeed", &EnemyConfig::_moveSpeed);
    t.Field("_rotationSpeedInDegrees", &EnemyConfig::_rotationSpeedInDegrees);
  }

 private:
  int _hitPoints = 1;
  float _moveSpeed = 2;
  // Degrees per second: MoveToSystem multiplies it by the frame time, so 30 gives 0.6 degrees in
  // 0.02 s.
  float _rotationSpeedInDegrees = 30;
};
