#include "platform/physics/pair_filter.h"

#include "platform/content/resources.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/bullet_objects.h"
#include "platform/physics/layer_table.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

using BulletObjects::EntryOf;

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (RefusedByProxies(p0, p1)) return false;
  const PhysicsEntry& a = *EntryOf(p0);
  const PhysicsEntry& b = *EntryOf(p1);
  // A watch area meets what any of its character's bodies would meet there.
  if (a.watched || b.watched) return !(a.watched && b.watched) && (a.watched ? a : b).watched->BodiesWouldMeet(*this, a.watched ? b : a);
  return Accepts(a, b);
}

bool PairFilter::Accepts(const PhysicsEntry& a, const PhysicsEntry& b) const {
  if (!a.body && !b.body) return false;  // two static colliders never meet
  if (a.body == b.body) return false;    // a trigger riding on its own body
  if (a.body && b.body && a.body->Ragdoll() && a.body->Ragdoll() == b.body->Ragdoll()) return false;
  if (a.IsTrigger() || b.IsTrigger()) {
    if (!((a.hears | b.hears) & HEARS_TRIGGERS)) return false;  // an overlap that nobody hears
  } else if (!InContact(a, b)) {
    return false;  // two solids with nothing to tell each other
  }
  return _resources.Layers().Collides(a.Owner().Layer(), b.Owner().Layer());
}

bool PairFilter::Simulated(const PhysicsEntry& e) { return e.body && e.body->Simulated(); }

bool PairFilter::FollowsInBattle(const PhysicsEntry& e) {
  return e.body && !e.body->Simulated() && e.body->_ragdoll && e.body->_ragdoll->Mode() == RagdollMode::Active;
}

bool PairFilter::InContact(const PhysicsEntry& a, const PhysicsEntry& b) {
  if (Simulated(a) || Simulated(b)) return true;
  // A running ragdoll that follows its animation still meets the static world where that is heard
  // (lethal scenery); nothing else comes of such a contact.
  if (!((a.hears | b.hears) & HEARS_COLLISIONS)) return false;
  return (FollowsInBattle(a) && !b.body) || (FollowsInBattle(b) && !a.body);
}

bool PairFilter::WouldMeetMore(const PhysicsEntry& e, std::uint8_t gained) {
  // Trigger overlaps are refused for anything; contacts only between things the simulation does
  // not move.
  return (gained & HEARS_TRIGGERS) || ((gained & HEARS_COLLISIONS) && !Simulated(e));
}

int PairFilter::RagdollNumber(const RigidBody& b) {
  const std::uint32_t n = b.Ragdoll() ? b.Ragdoll()->Id().index : 0;
  return n < RAGDOLL_NUMBERS ? static_cast<int>(n) : 0;
}

int PairFilter::BodyGroup(const RigidBody& body, bool dynamic) {
  const int group = dynamic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
  return group | (RagdollNumber(body) << RAGDOLL_SHIFT);
}

int PairFilter::BodyMask(bool dynamic, bool parked) {
  if (parked) return 0;
  const int mask = dynamic ? btBroadphaseProxy::AllFilter : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  return (mask & FILTER_BITS) | (dynamic ? 0 : HELD_BODY);
}
