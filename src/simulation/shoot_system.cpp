#include "simulation/shoot_system.h"

#include "core/constants.h"
#include "core/events.h"
#include "progression/game_data_manager.h"
#include "progression/game_progress.h"
#include "simulation/enemy_info.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/time.h"

void ShootSystem::OnUpdate() {
  // A tap that a widget took is not a shot.
  Vector2 tap;
  if (!Input::GetUnhandledPointerUp(GetEngine(), &tap) || GlobalEvents::Of(GetEngine()).IsPaused()) return;
  const double now = static_cast<float>(Time::RealtimeSinceStartup(GetEngine()));
  // The weapon in hand may fire faster or slower than the game's AttackDelay.
  const float delay = GameDataManager::Instance(GetEngine())->AttackDelayOf(GameProgress::Profile(GetEngine())->GetCurrentWeaponInHands());
  if (now - _lastAttackTime < static_cast<double>(delay)) return;
  _lastAttackTime = now;
  Camera* main = Camera::Main(GetEngine());
  if (!main) return;
  CreateBullet(main->ScreenPointToRay(tap));
}

void ShootSystem::CreateBullet(const Ray& ray) {
  RaycastHit hit;
  const bool landed = CastPastTheDead(ray, SphereCastRadius, MAX_DISTANCE, static_cast<std::uint32_t>(LayerMaskStruct::ShootMask(GetEngine())), hit);
  if (landed && hit.collider->GetSceneObject().Layer() != LayerMaskStruct::Default(GetEngine())) {
    GlobalEvents::Of(GetEngine()).OnShootInPoint.Raise(hit.point, hit);
    return;
  }
  // Beside every character: a wider cast, no farther than what the tap landed on, finds an enemy the
  // finger just missed. A friend found so is left alone: only a tap on it hits it.
  const std::uint32_t characters = (1u << LayerMaskStruct::Enemy(GetEngine())) | (1u << LayerMaskStruct::HitEnemy(GetEngine())) | (1u << LayerMaskStruct::Friend(GetEngine()));
  RaycastHit near;
  if (CastPastTheDead(ray, TAP_ASSIST_RADIUS, landed ? hit.distance + TAP_ASSIST_RADIUS : MAX_DISTANCE, characters, near) &&
      near.collider->GetSceneObject().Layer() != LayerMaskStruct::Friend(GetEngine())) {
    GlobalEvents::Of(GetEngine()).OnShootInPoint.Raise(near.point, near);
    return;
  }
  if (landed) {
    GlobalEvents::Of(GetEngine()).OnShootInPoint.Raise(hit.point, hit);
    return;
  }
  GlobalEvents::Of(GetEngine()).OnShootInPoint.Raise(ray.GetPoint(MISS_DISTANCE), RaycastHit{});
}

bool ShootSystem::CastPastTheDead(const Ray& ray, float radius, float reach, std::uint32_t mask, RaycastHit& hit) {
  for (float flown = 0; flown < reach;) {
    if (!Physics::SphereCast(GetEngine(), Ray{ray.GetPoint(flown), ray.direction}, radius, hit, reach - flown, mask)) return false;
    const EnemyInfo* who = hit.collider->GetSceneObject().GetComponentInParent<EnemyInfo>();
    if (!who || who->HitPoints() > 0) {
      hit.distance += flown;
      return true;
    }
    flown += hit.distance + PAST_THE_DEAD_STEP;
  }
  return false;
}
