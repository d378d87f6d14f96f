/*
 * Moves entities along the ground and turns them toward the ordered facing, one step per frame.
 * MoveAction reports arrival and OnUpdate then clears the order, which is how other code sees that
 * the move is over. MoveAction sets the height only on arrival; until then it is left to
 * JumpToSystem.
 */
#include "simulation/move_to_system.h"

#include "core/events.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "simulation/entity_iteration.h"

namespace {
// Turns `from` toward `to` by at most maxDegrees, keeping its length.
Vector3 RotateTowards(const Vector3& from, const Vector3& to, float maxDegrees) {
  const float len = glm::length(from);
  const Vector3 a = Math::Normalized(from), b = Math::Normalized(to);
  // A normalised direction has length 1, so less than 0.5 means `to` gave none and the old facing
  // stays.
  if (len < 1e-6f || glm::length(b) < 0.5f) return from;
  const float angle = Math::Angle(a, b);
  if (angle <= maxDegrees || angle < 1e-4f) return b * len;
  Vector3 axis = glm::cross(a, b);
  if (glm::length(axis) < 1e-6f) axis = std::abs(a.y) < 0.99f ? Math::Up : Math::Right;  // opposite directions
  return glm::angleAxis(maxDegrees * Math::Deg2Rad, glm::normalize(axis)) * a * len;
}

// A zero facing has no look rotation: keep the current one.
void Face(Transform& t, const Vector3& forward) {
  if (glm::length(forward) > 1e-6f) t.SetRotation(Math::LookRotation(forward, MoveToSystem::UP));
}
}  // namespace

bool MoveToSystem::MoveAction(const MoveTo& order, MoveInfo& entity, Transform& t) {
  const float dt = Time::DeltaTime(t.GetSceneObject().GetEngine());
  const Vector3 pos = t.Position();
  const Vector3 o(order.Position.x - pos.x, 0, order.Position.z - pos.z);
  const float d = glm::length(o);
  const float step = dt * entity.Speed();
  // At speed 3 and a frame of 0.02 s the step is 0.06, so a target 0.05 away is reached and not
  // overshot. A distance of 0 also ends here, which keeps the division below from dividing by
  // zero.
  if (d <= step) {
    t.SetPosition(order.Position);
    Face(t, order.LookForward);
    return true;
  }
  t.SetPosition(pos + o * (step / d));
  Face(t, RotateTowards(t.Forward(), order.LookForward, dt * entity.RotationSpeed()));
  return false;
}

void MoveToSystem::OnUpdate() {
  if (GlobalEvents::Of(GetEngine()).IsPaused()) return;
  ForEachMovingEntity(GetEngine(), [](std::optional<MoveTo>& order, MoveInfo& entity, Transform& t) {
    if (MoveAction(*order, entity, t)) order.reset();
  });
}
