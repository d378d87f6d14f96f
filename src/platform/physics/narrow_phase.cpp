/*
 * Sorts pairs as Bullet dispatches them, by the kind bits in each object's user index. Near either
 * drops a pair, passes it to TestTriggerPair, which reports overlaps to the contact tracker by
 * collider id, or leaves it to Bullet's default callback. The bits must match the shapes, since
 * the casts to convex shapes rest on them.
 */
#include "platform/physics/narrow_phase.h"

#include "platform/physics/bullet_objects.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/convex_overlap.h"

using namespace BulletObjects;

NarrowPhase::NarrowPhase(btCollisionConfiguration* config, ContactTracker& contacts)
    : btCollisionDispatcher(config), _contacts(contacts) {
  // Bullet takes a plain function here, so Near is static and gets its object back by casting the
  // dispatcher it is passed.
  setNearCallback(&NarrowPhase::Near);
}

void NarrowPhase::Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const int kindA = a->getUserIndex(), kindB = b->getUserIndex();
  if ((kindA | kindB) & WATCH_OBJECT) return;  // a watch area only finds its pairs
  if (((kindA | kindB) & TRIGGER_OBJECT) && (kindA & kindB & CONVEX_OBJECT)) {
    auto& self = static_cast<NarrowPhase&>(d);
    // This path bypasses the default callback, so needsCollision has to be asked here. When both
    // are triggers, a takes the trigger's part.
    if (d.needsCollision(a, b)) kindA & TRIGGER_OBJECT ? self.TestTriggerPair(*a, *b) : self.TestTriggerPair(*b, *a);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

void NarrowPhase::TestTriggerPair(const btCollisionObject& trigger, const btCollisionObject& other) {
  const ObjectId self = ColliderIdOf(trigger);
  const auto& shape = static_cast<const btConvexShape&>(*trigger.getCollisionShape());
  const btTransform& pose = trigger.getWorldTransform();
  const btCollisionShape& otherShape = *other.getCollisionShape();
  if (!otherShape.isCompound()) {
    if (ConvexOverlap(shape, pose, static_cast<const btConvexShape&>(otherShape), other.getWorldTransform()))
      if (const ObjectId c = ColliderIdOf(other)) _contacts.AddTriggerOverlap(self, c);
    return;
  }
  const PhysicsEntry& entry = *EntryOf(&other);
  // Each collider of a compound body is tested on its own, after a look at its bounds.
  const auto& compound = static_cast<const btCompoundShape&>(otherShape);
  btVector3 min, max, childMin, childMax;
  shape.getAabb(pose, min, max);
  // The pair was found by the bounds of the whole body, so a single child may be far from the
  // trigger. The child's index also picks its collider; where there is none, nothing is reported.
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    const auto& child = static_cast<const btConvexShape&>(*compound.getChildShape(i));
    const btTransform childPose = other.getWorldTransform() * compound.getChildTransform(i);
    child.getAabb(childPose, childMin, childMax);
    if (!TestAabbAgainstAabb2(min, max, childMin, childMax)) continue;
    if (ConvexOverlap(shape, pose, child, childPose))
      if (const Collider* c = entry.ColliderAt(i)) _contacts.AddTriggerOverlap(self, c->Id());
  }
}
