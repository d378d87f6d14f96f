/*
 * Gives entities that move between heights an arc, taking progress from the ground distance
 * already covered. It changes only the height, so it relies on MoveToSystem having set x and z.
 */
#include "simulation/jump_to_system.h"

#include <limits>

#include "core/events.h"
#include "platform/transform.h"
#include "simulation/entity_iteration.h"

void JumpToSystem::JumpAction(const MoveTo& order, Transform& t) {
  const float h = order.Position.y - order.StartPoint.y;
  if (std::abs(h) <= std::numeric_limits<float>::denorm_min()) return;
  const Vector3 pos = t.Position();
  const Vector2 start(order.StartPoint.x, order.StartPoint.z);
  const float a = glm::length(Vector2(pos.x, pos.z) - start);
  const float b = glm::length(Vector2(order.Position.x, order.Position.z) - start);
  // A target straight above the start has no progress along the ground: treat it as reached.
  const float p = b > 1e-6f ? a / b : 1.0f;
  // Climbing from 0 to 2, halfway gives 2 * sin 60 / sin 120 = 2, and three quarters about 2.31,
  // the top, before settling at 2. A descent runs the same curve backwards, measured from the
  // target.
  const float y = h < 0 ? order.Position.y - h * std::sin((1 - p) * ANGLE) / ANGLE_HEIGHT
                        : order.StartPoint.y + h * std::sin(p * ANGLE) / ANGLE_HEIGHT;
  t.SetPosition({pos.x, y, pos.z});
}

void JumpToSystem::OnUpdate() {
  if (GlobalEvents::Of(GetEngine()).IsPaused()) return;
  ForEachMovingEntity(GetEngine(), [](std::optional<MoveTo>& order, MoveInfo&, Transform& t) { JumpAction(*order, t); });
}
