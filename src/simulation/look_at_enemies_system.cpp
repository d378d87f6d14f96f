/*
 * Turns the player toward the closest living enemy's head while in battle and remembers where that
 * head was. It searches the enemy list, turns by a limited step if the head is far enough off the
 * facing, and stores the point in the engine's session for GetLastLookAt. With no living enemy the
 * stored point stays as it was.
 */
#include "simulation/look_at_enemies_system.h"

#include <limits>

#include "platform/engine.h"
#include "platform/time.h"
#include "simulation/entity_manager.h"
#include "simulation/player_converter.h"

namespace {
struct LastLookAt {
  Vector3 point{0};
};
}  // namespace

Vector3 LookAtEnemiesSystem::GetLastLookAt(Engine& engine) { return engine.Session<LastLookAt>().point; }

void LookAtEnemiesSystem::OnUpdate() {
  Engine& engine = GetEngine();
  PlayerConverter* player = PlayerConverter::Instance(engine);
  if (!player || !player->InBattle || player->GameStoppedTag) return;
  Transform& t = player->GetTransform();
  const Vector3 p = t.Position();
  const Transform* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto& h : EntityManager::Enemies(engine)) {
    EnemyConverter* e = h.Get();
    if (!e || e->IsDead) continue;
    const Transform& head = e->GetHeadTransform();
    const Vector3 d = head.Position() - p;
    const float sq = glm::dot(d, d);
    if (sq < best) {
      best = sq;
      nearest = &head;
    }
  }
  if (!nearest) return;
  const Vector3 target = nearest->Position();
  Vector3 d = target - p;
  if (Math::Angle(d, t.Forward()) >= MAX_VISIBLE_ANGLE) {
    const float f = std::min(ROTATION_SPEED_DISTANCE, glm::length(d)) / ROTATION_SPEED_DISTANCE;
    // At a distance of 10 or more f is 1 and the speed 1 degree per second; at 5 it is 0.5 * 1 +
    // 0.5 * 10 = 5.5, so near enemies are faced faster.
    const float speed = f * ROTATION_SPEED_ANGLE + (1 - f) * ROTATION_SPEED_MULTIPLY;
    d.y = 0;
    const Vector3 forward = t.Forward();
    const float angle = Math::Angle(forward, d);
    const float maxStep = Time::DeltaTime(engine) * speed;
    Vector3 turned = Math::Normalized(d) * glm::length(forward);
    if (angle > maxStep && angle > 1e-4f) {
      Vector3 axis = glm::cross(forward, d);
      // Facing exactly away gives a zero cross product, which has no direction to normalise, so
      // the turn goes about the vertical.
      if (glm::length(axis) < 1e-6f) axis = UP;
      turned = glm::angleAxis(maxStep * Math::Deg2Rad, glm::normalize(axis)) * forward;
    }
    if (glm::length(d) > 1e-6f) t.SetRotation(Math::LookRotation(turned, UP));
  }
  engine.Session<LastLookAt>().point = target;
}
