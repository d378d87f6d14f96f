// The scene queries of the physics world: casts and overlaps against Bullet's world, each after
// Bullet is brought in line with the scene, so that they see what was moved or made this frame.
#include <algorithm>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_objects.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_scene_bullet.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

using namespace BulletConvert;
using namespace BulletObjects;

namespace {
// Caps the reach a caller asks for, so an infinite maxDistance still gives Bullet a finite end
// point.
constexpr float MAX_QUERY_DISTANCE = 1e4f;

bool PassesQuery(const PhysicsEntry& e, std::uint32_t mask, QueryTriggers triggers) {
  if (e.watched) return false;  // a watch area is no collider
  // Bit n of the mask admits layer n: for layer 3, mask 8 shifts down to 1 and passes, while mask
  // 7 shifts to 0 and is refused. The layer must lie in 0 to 31, as a wider shift is undefined.
  if (!((mask >> e.Owner().Layer()) & 1u)) return false;
  return !(e.IsTrigger() && triggers == QueryTriggers::Ignore);
}

// The nearest hit that passes the layer mask and the trigger rule, with the compound child it hit.
template <class Base, class Result>
struct FilteredCallback : Base {
  FilteredCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, QueryTriggers triggers)
      : Base(from, to), mask(mask), triggers(triggers) {}
  // Asked before the shape itself is tested, so a refused object cannot hide one behind it. The
  // base version is not called, so Bullet's groups and masks play no part: even a body parked with
  // mask 0 can be hit, which is why PrepareQuery has to run first.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return PassesQuery(*EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
  }
  btScalar addSingleResult(Result& r, bool normalInWorldSpace) override {
    // Bullet reports a hit only if it is no farther than the nearest so far, so the last child
    // stored belongs to the hit that the base class keeps. Without shape info it is -1.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return Base::addSingleResult(r, normalInWorldSpace);
  }
  std::uint32_t mask;
  QueryTriggers triggers;
  int child = -1;
};
using RayCallback = FilteredCallback<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using SweepCallback = FilteredCallback<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

void FillHit(const btCollisionObject* o, int child, const Vector3& point, const Vector3& normal, float distance,
             RaycastHit& hit) {
  const PhysicsEntry& e = *EntryOf(o);
  hit.collider = e.ColliderAt(child);
  hit.rigidbody = hit.collider ? hit.collider->AttachedRigidbody() : nullptr;
  // The body's transform wins over the collider's, so a hit on a child collider reports the object
  // that moves. With no collider all three pointers are null, and the casts return false.
  hit.transform = hit.rigidbody ? &hit.rigidbody->GetTransform() : hit.collider ? &hit.collider->GetTransform() : nullptr;
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
}
}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, QueryTriggers triggers,
                           RaycastHit& hit) {
  // Cleared before the early returns, so a miss never leaves the caller an older hit.
  hit = RaycastHit{};
  const Vector3 dir = Math::Normalized(ray.direction);
  const float dist = std::min(maxDistance, MAX_QUERY_DISTANCE);
  if (dir == Vector3(0) || dist <= 0) return false;
  _scene->PrepareQuery(ray.origin, ray.origin + dir * dist, 0);
  const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * dist);
  RayCallback cb(from, to, layerMask, triggers);
  _scene->_bt->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  // The fraction runs along from-to, whose length is dist because dir has unit length: 0.25 of a
  // 40 long ray gives a distance of 10.
  FillHit(cb.m_collisionObject, cb.child, FromBt(cb.m_hitPointWorld), Math::Normalized(FromBt(cb.m_hitNormalWorld)),
          cb.m_closestHitFraction * dist, hit);
  return hit.collider != nullptr;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              std::uint32_t layerMask, QueryTriggers triggers, RaycastHit& hit) {
  hit = RaycastHit{};
  const Vector3 dir = Math::Normalized(direction);
  const float dist = std::min(maxDistance, MAX_QUERY_DISTANCE);
  if (dir == Vector3(0) || dist <= 0 || radius <= 0) return false;
  _scene->PrepareQuery(origin, origin + dir * dist, radius);
  btSphereShape sphere(radius);
  // A sphere looks the same however it is turned, so both ends keep the identity rotation and only
  // the centre moves.
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * dist));
  SweepCallback cb(from.getOrigin(), to.getOrigin(), layerMask, triggers);
  _scene->_bt->world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return false;
  // Here the distance is how far the centre travels before touching, not how far the hit point
  // lies: a sphere of radius 1 stopped halfway along 10 reports 5, though a wall met head-on is 6
  // from the origin.
  FillHit(cb.m_hitCollisionObject, cb.child, FromBt(cb.m_hitPointWorld), Math::Normalized(FromBt(cb.m_hitNormalWorld)),
          cb.m_closestHitFraction * dist, hit);
  return hit.collider != nullptr;
}

void PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, std::uint32_t layerMask, QueryTriggers triggers,
                                 std::vector<Collider*>& out) {
  out.clear();
  // Start and end coincide, so the radius alone decides which parked ragdolls are near enough to
  // be brought up to date.
  _scene->PrepareQuery(centre, centre, radius);
  struct Callback : btCollisionWorld::ContactResultCallback {
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return PassesQuery(*EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      // Bullet may also report points where the shapes are still slightly apart; a distance of
      // exactly 0 counts as overlap.
      if (cp.getDistance() > 0) return 0;
      // Bullet may hand over the pair in either order, so the probe is told by its address, and
      // the child index is taken from the other side.
      const bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      Collider* c = EntryOf(other)->ColliderAt(probeFirst ? index1 : index0);
      // One collider can yield several contact points, but is listed once.
      if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return 0;
    }
    std::uint32_t mask = 0;
    QueryTriggers triggers = QueryTriggers::Ignore;
    std::vector<Collider*>* out = nullptr;
    const btCollisionObject* probe = nullptr;
  } cb;
  cb.mask = layerMask;
  cb.triggers = triggers;
  cb.out = &out;
  btSphereShape sphere(radius);
  // The probe never enters the world and carries no PhysicsEntry, so EntryOf must not be asked
  // about it.
  btCollisionObject probe;
  cb.probe = &probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  _scene->_bt->world.contactTest(&probe, cb);
}
