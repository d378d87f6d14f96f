#pragma once
// Bullet's pair cache finds the pairs of one object by a walk over every pair; this one keeps each
// object's partners (in its entry), so that adding and removing an object costs in its own pairs
// only. Each side of a pair keeps where it stands in the other's list: the ground is a partner of
// every body standing on it, and a body leaving it is found in its own short list, not the ground's
// long one.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_entry.h"

class PairCache final : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

 private:
  using Partners = decltype(PhysicsEntry::partners);
  static Partners& PartnersOf(const btBroadphaseProxy* p);
  // Takes the partner at i out of the list, the last one moving into its place.
  static void DropAt(Partners& list, std::size_t i);
  static void Link(btBroadphaseProxy* a, btBroadphaseProxy* b);
  static void Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b);
};
