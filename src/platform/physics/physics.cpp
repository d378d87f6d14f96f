/*
 * Free functions that forward each call to the PhysicsWorld service of the given engine and keep
 * no state of their own.
 */
#include "platform/physics/physics.h"

#include "platform/engine.h"

namespace Physics {
bool Raycast(Engine& engine, const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
             QueryTriggers triggers) {
  return engine.Service<PhysicsWorld>().Raycast(ray, maxDistance, layerMask, triggers, hit);
}

// Takes the hit before the distance and has no trigger parameter: it passes Ignore, so a cast that
// should hit triggers needs the overload above.
bool Raycast(Engine& engine, const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
  return engine.Service<PhysicsWorld>().Raycast(ray, maxDistance, layerMask, QueryTriggers::Ignore, hit);
}

bool SphereCast(Engine& engine, const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                std::uint32_t layerMask, QueryTriggers triggers) {
  return engine.Service<PhysicsWorld>().SphereCast(ray.origin, radius, ray.direction, maxDistance, layerMask, triggers, hit);
}

// The world fills a list made anew for each call. It holds plain pointers, which do not keep the
// colliders alive.
std::vector<Collider*> OverlapSphere(Engine& engine, const Vector3& centre, float radius, std::uint32_t layerMask,
                                     QueryTriggers triggers) {
  std::vector<Collider*> out;
  engine.Service<PhysicsWorld>().OverlapSphere(centre, radius, layerMask, triggers, out);
  return out;
}

Vector3 Gravity(Engine& engine) { return engine.Service<PhysicsWorld>().Gravity(); }
void SetGravity(Engine& engine, const Vector3& gravity) { engine.Service<PhysicsWorld>().SetGravity(gravity); }
}  // namespace Physics
