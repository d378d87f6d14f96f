#pragma once
// The nearest hit of a ray or sphere cast; an empty record (no collider) when nothing was hit.
#include "platform/math.h"

class Collider;
class RigidBody;
class Transform;

struct RaycastHit {
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;
  Transform* transform = nullptr;

  explicit operator bool() const { return collider != nullptr; }
};
