/*
 * Passes scene queries and gravity on to the running engine's PhysicsWorld, keeping no state of
 * its own. Queries first bring Bullet in line with the transforms, so a static collider moved just
 * before is met in its new place.
 */
#include "platform/physics/physics.h"

namespace Physics {
bool Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& hit, QueryTriggers triggers) {
  return PhysicsWorld::Get().Raycast(ray, maxDistance, layerMask, triggers, hit);
}

// Has no trigger argument and skips triggers; the overload above can include them.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
  return PhysicsWorld::Get().Raycast(ray, maxDistance, layerMask, QueryTriggers::Ignore, hit);
}

bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                std::uint32_t layerMask, QueryTriggers triggers) {
  return PhysicsWorld::Get().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, hit);
}

bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                QueryTriggers triggers) {
  // The direction may have any length but zero: the world normalises it and caps the distance at
  // 10000.
  return PhysicsWorld::Get().SphereCast(ray.origin, radius, ray.direction, maxDistance, layerMask, triggers, hit);
}

std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, std::uint32_t layerMask,
                                     QueryTriggers triggers) {
  std::vector<Collider*> out;
  PhysicsWorld::Get().OverlapSphere(centre, radius, layerMask, triggers, out);
  return out;
}

Vector3 Gravity() { return PhysicsWorld::Get().Gravity(); }
void SetGravity(const Vector3& gravity) { PhysicsWorld::Get().SetGravity(gravity); }
}  // namespace Physics
