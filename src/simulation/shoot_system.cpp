/*
 * Checks a tap against pause and attack delay, casts a thin sphere along its screen ray and raises
 * OnShootInPoint for hit and miss alike.
 */
#include "simulation/shoot_system.h"

#include "core/constants.h"
#include "core/events.h"
#include "progression/game_data_manager.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/time.h"

void ShootSystem::OnUpdate() {
  // A tap that a widget took is not a shot.
  Vector2 tap;
  if (!Input::GetUnhandledPointerUp(&tap) || GlobalEvents::IsPaused()) return;
  const double now = static_cast<float>(Time::RealtimeSinceStartup());
  if (now - _lastAttackTime < static_cast<double>(GameDataManager::Instance()->AttackDelay)) return;
  // Refused taps do not get here, so they do not prolong the wait: with a delay of 0.5, a shot at
  // 10.0 refuses 10.3 and allows 10.6.
  _lastAttackTime = now;
  Camera* main = Camera::Main();
  if (!main) return;
  CreateBullet(main->ScreenPointToRay(tap));
}

void ShootSystem::CreateBullet(const Ray& ray) {
  RaycastHit hit;
  if (Physics::SphereCast(ray, SphereCastRadius, hit, MAX_DISTANCE, static_cast<std::uint32_t>(LayerMaskStruct::ShootMask()))) {
    GlobalEvents::OnShootInPoint.Raise(hit.point, hit);
    return;
  }
  GlobalEvents::OnShootInPoint.Raise(ray.GetPoint(MISS_DISTANCE), RaycastHit{});
}
