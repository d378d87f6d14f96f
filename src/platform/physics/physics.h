#pragma once
// Scene queries and world settings of an engine's physics. Casts return the nearest hit
// (an empty record when nothing was hit), see layer changes at once and skip triggers unless asked.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"

class Engine;

namespace Physics {
inline constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;
inline constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

bool Raycast(Engine& engine, const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
             QueryTriggers triggers = QueryTriggers::Ignore);
bool Raycast(Engine& engine, const Ray& ray, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
             std::uint32_t layerMask = ALL_LAYERS);
bool SphereCast(Engine& engine, const Ray& ray, float radius, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                std::uint32_t layerMask = ALL_LAYERS, QueryTriggers triggers = QueryTriggers::Ignore);
std::vector<Collider*> OverlapSphere(Engine& engine, const Vector3& centre, float radius, std::uint32_t layerMask = ALL_LAYERS,
                                     QueryTriggers triggers = QueryTriggers::Ignore);
Vector3 Gravity(Engine& engine);
void SetGravity(Engine& engine, const Vector3& gravity);
}  // namespace Physics
