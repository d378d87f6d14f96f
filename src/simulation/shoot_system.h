#pragma once
// Turns a released tap into an aim point and announces the shot, at most once per attack delay
// of real time.
#include "platform/math.h"
#include "simulation/component_system.h"

class ShootSystem : public ComponentSystem {
 public:
  static inline const float SphereCastRadius = 0.05f;
  static inline const float MAX_DISTANCE = 1000.0f;
  static inline const float MISS_DISTANCE = 20.0f;

  void OnUpdate() override;
  void CreateBullet(const Ray& ray);

 private:
  double _lastAttackTime = 0;
};
