#pragma once
// Which pairs of objects have anything to tell each other, asked by Bullet's broadphase of every
// pair of overlapping bounds before it keeps the pair.
//
// What it needs most often is packed into the broadphase proxies' filter group and mask, so that
// the commonest refusals are told from the two proxies alone, without a look at the two objects. A
// ragdoll's bodies carry its number in the upper half of their filter group (0: none, or a number
// too large for it), set as they enter the world; its bones never meet each other. A body that the
// simulation does not move says so in the upper half of its mask: two such bodies have nothing to
// tell each other. Bullet's own uses of the group and mask (the sweeps of fast bodies, always
// simulated ones) see its usual values in the lower halves. A parked body (see ActiveRagdoll) has a
// mask of 0, so that nothing meets it, Bullet's sweeps of fast bodies included; a watch area has a
// group and a mask of 0: its pairs are the filter's to judge, and Bullet's own sweeps pass it by.
#include <btBulletDynamicsCommon.h>

#include <cstdint>

class Resources;
class RigidBody;
struct PhysicsEntry;

class PairFilter final : public btOverlapFilterCallback {
 public:
  // The layers' collision matrix is read from the content of `resources`.
  explicit PairFilter(Resources& resources) : _resources(resources) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  // The filter's rule for two entries that are neither parked nor watch areas.
  bool Accepts(const PhysicsEntry& a, const PhysicsEntry& b) const;

  // Whether a pair of solids can touch: one is simulated, or a ragdoll in battle that follows its
  // animation meets a static collider and a component of either hears it.
  static bool InContact(const PhysicsEntry& a, const PhysicsEntry& b);
  static bool Simulated(const PhysicsEntry& e);
  // Whether an entry that hears `gained` more than before would now meet what it was refused.
  static bool WouldMeetMore(const PhysicsEntry& e, std::uint8_t gained);

  // The group and mask a body enters the world with, from whether the simulation moves it and its
  // ragdoll's number (a change of either readds it).
  static int BodyGroup(const RigidBody& body, bool dynamic);
  static int BodyMask(bool dynamic, bool parked);
  // Bullet's own group and mask for a collider with an object of its own, in their lower halves only.
  static int StandaloneGroup() { return btBroadphaseProxy::DefaultFilter; }
  static int StandaloneMask() { return btBroadphaseProxy::AllFilter & FILTER_BITS; }

  // Refused from the two proxies alone: a parked body, the bones of one ragdoll, or two bodies held
  // on their animation (such a pair is never kept).
  static bool RefusedByProxies(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    if (Watching(a) || Watching(b)) return false;
    if (!a->m_collisionFilterMask || !b->m_collisionFilterMask) return true;
    return BonesOfOneRagdoll(a, b) || BothHeld(a, b);
  }

 private:
  static constexpr int RAGDOLL_SHIFT = 16;
  static constexpr int RAGDOLL_NUMBERS = 1 << (31 - RAGDOLL_SHIFT);
  static constexpr int FILTER_BITS = (1 << RAGDOLL_SHIFT) - 1;
  static constexpr int HELD_BODY = 1 << RAGDOLL_SHIFT;

  static bool Watching(const btBroadphaseProxy* p) { return !(p->m_collisionFilterGroup | p->m_collisionFilterMask); }
  static bool BothHeld(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    return a->m_collisionFilterMask & b->m_collisionFilterMask & HELD_BODY;
  }
  static bool BonesOfOneRagdoll(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    const int ra = a->m_collisionFilterGroup >> RAGDOLL_SHIFT;
    return ra > 0 && ra == b->m_collisionFilterGroup >> RAGDOLL_SHIFT;
  }
  static int RagdollNumber(const RigidBody& b);
  static bool FollowsInBattle(const PhysicsEntry& e);
  Resources& _resources;
};
