#pragma once
// The room around a character whose bodies follow its animation: a box in Bullet's broadphase, and
// nothing else, that finds what comes near the character. While nothing that could meet its bodies
// (a simulated body, a trigger or heard scenery, as the pair filter says for its bones) overlaps
// the box, the bodies need not be moved in Bullet at every step (ActiveRagdoll parks them).
//
// The box reaches past the character's bodies by a margin wider than two steps of a runner and of
// anything as slow; the bounds of what moves faster reach over its next two steps (BulletWorld):
// what is found in one step is met, at the soonest, in the step after the next, when the bodies are
// in place again.
#include <memory>

#include "platform/math.h"
#include "platform/physics/physics_entry.h"

class ActiveRagdoll;
class PhysicsScene;
class btBroadphaseProxy;
class btCollisionObject;

class WatchArea {
 public:
  static constexpr float MARGIN = 0.5f;  // metres

  WatchArea(PhysicsScene& scene, ActiveRagdoll& ragdoll);
  ~WatchArea();
  WatchArea(const WatchArea&) = delete;
  WatchArea& operator=(const WatchArea&) = delete;

  // The box around a sphere of `reach` about `centre`, with the margin.
  void Place(const Vector3& centre, float reach);
  // Whether nothing that could meet the character's bodies is in the box, as of the last step.
  bool Clear() const { return _entry->partners.empty(); }
  // Whether a segment, grown by a radius, passes through the box: a query that could see the bodies.
  bool Crosses(const Vector3& from, const Vector3& to, float radius) const;

 private:
  friend class PhysicsScene;  // a world torn down before its characters lets go of their boxes
  PhysicsScene* _scene;
  std::unique_ptr<PhysicsEntry> _entry;
  std::unique_ptr<btCollisionObject> _object;
  btBroadphaseProxy* _proxy = nullptr;
  Vector3 _low{0}, _high{0};
};
