#pragma once
// What a collision notice carries: the other side, its body and object, and the contact points.
#include <vector>

#include "platform/math.h"

class Collider;
class RigidBody;
class SceneObject;
class Transform;

struct ContactPoint {
  Vector3 point{0};   // on the surface of the other collider
  Vector3 normal{0};  // out of the other collider, toward this one
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Valid only during the notice it is handed to.
struct Collision {
  Collider* collider = nullptr;     // the other collider
  RigidBody* rigidbody = nullptr;   // the other collider's body, if any
  SceneObject* gameObject = nullptr;
  Transform* transform = nullptr;
  std::vector<ContactPoint> contacts;
  Vector3 relativeVelocity{0};  // this side's velocity minus the other's, before the step

  int ContactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};
