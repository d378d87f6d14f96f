#pragma once
// Bullet's dispatcher, told about every pair of overlapping bounds that it is about to test. A
// trigger needs to know only whether it overlaps, not the contact manifold of a collision: a pair
// of a trigger and a convex shape is tested here and handed to the contact tracker; a watch area's
// pairs are not tested; every other pair (and a shape that is not convex, which is read from its
// manifold) takes Bullet's own way.
#include <btBulletDynamicsCommon.h>

class ContactTracker;

class NarrowPhase final : public btCollisionDispatcher {
 public:
  NarrowPhase(btCollisionConfiguration* config, ContactTracker& contacts);

 private:
  static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
  void TestTriggerPair(const btCollisionObject& trigger, const btCollisionObject& other);

  ContactTracker& _contacts;
};
