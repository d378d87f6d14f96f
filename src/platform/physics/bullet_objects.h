#pragma once
// What a pair's test needs to know of a Bullet object is kept in the object itself, so that it is
// read from the two objects alone, without a look into their entries, bodies and colliders: in its
// user index whether it is a trigger and whether its shape is convex throughout (or a compound of
// convex shapes); in its other two user indices the id of the collider whose shape it has (none for
// a compound). Its user pointer is its entry.
#include <btBulletDynamicsCommon.h>

#include "platform/object.h"
#include "platform/physics/physics_entry.h"

namespace BulletObjects {
constexpr int TRIGGER_OBJECT = 1;
constexpr int CONVEX_OBJECT = 2;
constexpr int WATCH_OBJECT = 4;  // a watch area: a box in the broadphase, for the filter alone

inline PhysicsEntry* EntryOf(const btCollisionObject* o) { return static_cast<PhysicsEntry*>(o->getUserPointer()); }
inline PhysicsEntry* EntryOf(const btBroadphaseProxy* p) {
  return EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// Written when the object takes its shape; `single` is the collider whose shape it is, if one.
void Describe(btCollisionObject& o, bool trigger, const Collider* single);

inline ObjectId ColliderIdOf(const btCollisionObject& o) {
  return {static_cast<std::uint32_t>(o.getUserIndex2()), static_cast<std::uint32_t>(o.getUserIndex3())};
}
}  // namespace BulletObjects
