#pragma once
// What a Bullet object stands for: a body (with its colliders), a collider with an object of its
// own (a static collider or a trigger), or the watch area of a character (watch_area.h). Bullet's
// objects point at their entry in their user pointer.
#include <cstdint>
#include <vector>

#include "platform/block_pool.h"

class ActiveRagdoll;
class Collider;
class RigidBody;
class SceneObject;
class btBroadphaseProxy;

struct PhysicsEntry {
  RigidBody* body = nullptr;     // the body, or the body a standalone trigger moves with
  Collider* collider = nullptr;  // set for colliders with their own object
  // The objects whose bounds overlap this one's, each with where this one stands in its list. The
  // ground's grows with the crowd on it, into the pool's blocks that other lists outgrew.
  struct Partner {
    btBroadphaseProxy* proxy;
    std::uint32_t back;
  };
  std::vector<Partner, BlockPool::Allocator<Partner>> partners;
  std::uint8_t hears = 0;  // PhysicsNotice bits its objects' components hear, as of its entry into the world
  int layer = -1;          // its object's layer, likewise
  ActiveRagdoll* watched = nullptr;  // set for a watch area: the character it watches over

  SceneObject& Owner() const;  // not of a watch area
  bool IsTrigger() const;
  // The collider that a Bullet contact or hit on this entry's object refers to (a child index of a
  // compound body), or nullptr.
  Collider* ColliderAt(int childIndex) const;
};
