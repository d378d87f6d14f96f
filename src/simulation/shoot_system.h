#pragma once
// Turns a released tap into an aim point and announces the shot, at most once per attack delay
// of real time (the weapon in hand may have its own).
#include <cstdint>

#include "platform/math.h"
#include "simulation/component_system.h"

struct RaycastHit;

class ShootSystem : public ComponentSystem {
 public:
  using ComponentSystem::ComponentSystem;
  static inline const float SphereCastRadius = 0.05f;
  static inline const float MAX_DISTANCE = 1000.0f;
  static inline const float MISS_DISTANCE = 20.0f;
  // A finger is wider than a pixel: a tap that lands just beside an enemy (within this radius, in
  // world units, of the ray) aims at that enemy.
  static inline const float TAP_ASSIST_RADIUS = 0.35f;

  // How far past a dead character's part a cast starts again.
  static inline const float PAST_THE_DEAD_STEP = 0.05f;

  void OnUpdate() override;
  void CreateBullet(const Ray& ray);

 private:
  // The first collider of the mask along the ray that is no dead character's: a tap on someone
  // behind a body still falling (or frozen where it stood) is meant for the one behind.
  bool CastPastTheDead(const Ray& ray, float radius, float reach, std::uint32_t mask, RaycastHit& hit);

  double _lastAttackTime = 0;
};
