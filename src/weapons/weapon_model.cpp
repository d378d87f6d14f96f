#include "weapons/weapon_model.h"

#include <cstdint>
#include <limits>
#include <sstream>

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "core/events.h"
#include "progression/game_data_manager.h"
#include "core/timers.h"
#include "core/utils.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/random.h"
#include "simulation/enemy_info.h"
#include "simulation/head_manager.h"
#include "simulation/human_converter.h"
#include "weapons/ballistics.h"
#include "weapons/flying_bullet.h"

namespace {
// Damage times the multiplier as the game has always counted it: 32-bit, wrapping around.
int WrappedProduct(int damage, int scale) {
  // Multiplied as unsigned because signed overflow is undefined in C++. 100 times 3 gives 300,
  // while 2147483647 times 3 wraps to 2147483645.
  return static_cast<int>(static_cast<std::uint32_t>(damage) * static_cast<std::uint32_t>(scale));
}

// A direction within a cone of this half angle around `axis`, evenly over the cone's disc.
Vector3 Spread(Engine& engine, Vector3 axis, float halfAngleDegrees) {
  const float angle = halfAngleDegrees * std::sqrt(Random::Range(engine, 0.0f, 1.0f));
  const float around = Random::Range(engine, 0.0f, 360.0f);
  const Vector3 side = Math::Normalized(glm::cross(axis, std::abs(axis.y) < 0.99f ? Math::Up : Math::Right));
  const Quaternion tilt = glm::angleAxis(angle * Math::Deg2Rad, glm::angleAxis(around * Math::Deg2Rad, axis) * side);
  return Math::Normalized(tilt * axis);
}

std::string MassText(float mass) {
  std::ostringstream s;
  s << mass;
  return s.str();
}
}  // namespace

void WeaponModel::Start() {
  // Not in Awake: a copy is marked as a projectile or a preview right after it was made.
  if (_workAsBullet) return;
  if (!_previewOnly) _shot = GlobalEvents::Of(GetEngine()).OnShootInPoint.Connect<&WeaponModel::Shoot>(this);
  RemoveRBIfAny();
}

void WeaponModel::RemoveRBIfAny() {
  if (RigidBody* body = GetComponent<RigidBody>()) {
    body->SetEnabled(false);
    Destroy(body);
  }
  if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
}

void WeaponModel::Shoot(Vector3 point, const RaycastHit& hit) {
  if (OnPlayAttack) OnPlayAttack();
  AimedPart aimed;
  if (hit.collider) {
    SceneObject& part = hit.collider->GetSceneObject();
    // A projectile goes for the middle of the part, where a small error still hits it; an instant
    // shot for the point tapped.
    const Vector3 at = _instantShot ? hit.point : hit.collider->WorldCenter();
    if (part.GetComponentInParent<EnemyInfo>()) aimed = {Handle<SceneObject>(&part), part.GetTransform().InverseTransformPoint(at)};
  }
  Handle<WeaponModel> self(this);
  Coroutines::Wait(GetEngine(), _attackAnimationDelay, [self, point, hit, aimed] {
    if (WeaponModel* w = self.Get()) w->ShotStep(point, hit, aimed);
  });
}

void WeaponModel::ShotStep(Vector3 point, const RaycastHit& hit, const AimedPart& aimed) {
  if (_instantShot && !_bullet) return;  // the ray needs the projectile's muzzle position
  point = AimPoint(point, aimed);
  _shotAim = aimed;
  Transform* bullet = CreateNewBullet(point, hit);
  TryInstantShoot(point, bullet);
  TryToThrow(point, hit);
  PlayShootEffects();
}

Vector3 WeaponModel::AimPoint(Vector3 point, const AimedPart& aimed) const {
  SceneObject* part = aimed.part.Get();
  if (!part) return point;
  const Vector3 now = part->GetTransform().TransformPoint(aimed.localPoint);
  const EnemyInfo* info = part->GetComponentInParent<EnemyInfo>();
  const HumanConverter* who = info ? info->Entity() : nullptr;
  if (_instantShot || !who) return now;
  const Vector3 velocity = who->Velocity();
  // The lead changes the flight time a little: a second pass settles it.
  Vector3 ahead = now;
  for (int pass = 0; pass < 2; ++pass) ahead = now + velocity * FlightTime(ahead);
  return ahead;
}

float WeaponModel::FlightTime(Vector3 point) const {
  const Vector3 origin = _bullet ? _bullet->GetTransform().Position() : GetTransform().Position();
  const Vector3 flat(point.x - origin.x, 0, point.z - origin.z);
  const float d = glm::length(flat);
  const float h = origin.y - point.y;
  const float g = -Physics::Gravity(GetEngine()).y;
  if (_bulletSpeed <= 0) return 0;
  if (!Ballistics::HasArc(g, h, d)) return glm::length(point - origin) / _bulletSpeed;
  // Launched downhill, a projectile flies 1.1 times as fast.
  return Ballistics::Solve(h > 0 ? _bulletSpeed * 1.1f : _bulletSpeed, g, h, d).flightTime;
}

Transform* WeaponModel::CreateNewBullet(Vector3 point, const RaycastHit& hit) {
  if (!_bullet) return nullptr;
  Transform* bullet = CreteNewBullet();
  if (bullet) SendBullet(*bullet, point, hit);
  return bullet;
}

Transform* WeaponModel::CreteNewBullet() {
  SceneObject& original = *_bullet;
  SceneObject* copy = Instantiate(original);
  if (!copy) return nullptr;
  copy->SetActive(true);
  Transform& t = copy->GetTransform();
  t.SetPosition(original.GetTransform().Position());
  t.SetLocalScale(original.GetTransform().LossyScale());
  return &t;
}

void WeaponModel::SendBullet(Transform& bullet, Vector3 point, const RaycastHit& hit) {
  FlyingBullet* flying = bullet.GetSceneObject().GetComponent<FlyingBullet>();
  if (!flying) {
    Log::Error("No FlyingBullet on the projectile " + bullet.GetSceneObject().Name() + " of " + GetSceneObject().Name());
    return;
  }
  Handle<WeaponModel> self(this);
  flying->SetBulletSpeed(_bulletSpeed, point, hit, [self, aimed = _shotAim.part](SceneObject* target, Vector3 contact) {
    WeaponModel* w = self.Get();
    if (!w || !target) return;
    // Landing right beside the part it was thrown at (the ground under a body that lies there, a
    // body part in front of it) counts as a hit on that part.
    SceneObject* part = aimed.Get();
    if (part && !target->GetComponentInParent<EnemyInfo>() &&
        glm::length(part->GetTransform().Position() - contact) <= NEAR_MISS)
      target = part;
    w->BulletHitObject(*target, contact);
  });
}

void WeaponModel::TryInstantShoot(Vector3 point, Transform* bullet) {
  if (!_instantShot) return;
  const Vector3 origin = _bullet->GetTransform().Position();
  const Vector3 d = point - origin;
  const float length = glm::length(d);
  if (length <= 0) return;
  const std::uint32_t mask = (1u << LayerMaskStruct::Enemy(GetEngine())) | (1u << LayerMaskStruct::HitEnemy(GetEngine()));
  // A spread weapon fires several rays at once, each its own hit; the visible projectile sticks
  // where the first one hit.
  const int pellets = std::max(1, _traits.pellets);
  for (int i = 0; i < pellets; ++i) {
    const Vector3 direction = pellets > 1 ? Spread(GetEngine(), d / length, _traits.spreadDegrees) : d / length;
    RaycastHit rayHit;
    if (!FirstLivingHit(origin, direction, 2 * length, mask, rayHit)) continue;
    if (bullet)
      if (FlyingBullet* flying = bullet->GetSceneObject().GetComponent<FlyingBullet>()) flying->BulletHit(rayHit);
    bullet = nullptr;
    BulletHitObject(rayHit.collider->GetSceneObject(), rayHit.point);
  }
}

bool WeaponModel::FirstLivingHit(Vector3 origin, Vector3 direction, float reach, std::uint32_t mask, RaycastHit& hit) const {
  // The dead, lying or frozen where they fell, do not stop a shot: it goes on to whoever is behind.
  for (float flown = 0; flown < reach;) {
    if (!Physics::Raycast(GetEngine(), Ray{origin + direction * flown, direction}, reach - flown, mask, hit)) return false;
    const EnemyInfo* who = hit.collider->GetSceneObject().GetComponentInParent<EnemyInfo>();
    if (!who || who->HitPoints() > 0) {
      hit.distance += flown;
      return true;
    }
    flown += hit.distance + PIERCE_STEP;
  }
  return false;
}

void WeaponModel::TryToThrow(Vector3 point, const RaycastHit& hit) {
  if (_bullet || _instantShot) return;
  WeaponModel* copy = Utils::CloneObject<WeaponModel>(GetSceneObject());
  if (!copy) return;
  copy->SetWorkAsBullet();
  copy->GetTransform().SetParent(nullptr, true);
  SendBullet(copy->GetTransform(), point, hit);
  HideOriginalWeapon();
}

void WeaponModel::HideOriginalWeapon() {
  GetSceneObject().SetActive(false);
  Handle<WeaponModel> self(this);
  Coroutines::Wait(GetEngine(), FREE_HANDS_DURATION, [self] {
    if (WeaponModel* w = self.Get()) w->GetSceneObject().SetActive(true);
  });
}

void WeaponModel::BulletHitObject(SceneObject& target, Vector3 hitPoint) {
  const Vector3 direction = Math::Normalized(hitPoint - GetTransform().Position());
  const bool character = Utils::IsEnemy(target) || target.Layer() == Constants::PHYSICS_LAYER_FRIEND.Of(GetEngine());
  // A blast goes off wherever the shot lands, on the ground as on a body.
  if (_traits.blastRadius > 0) Blast(hitPoint, character ? &target : nullptr);
  if (!character) return;
  HitCharacter(target, hitPoint, direction);
  if (_traits.pierce > 0) Pierce(target, hitPoint, direction);
}

void WeaponModel::HitCharacter(SceneObject& target, Vector3 hitPoint, Vector3 direction) {
  const bool isHead = target.GetComponent<HeadTag>() != nullptr;
  EnemyInfo* enemyInfo = target.GetComponentInParent<EnemyInfo>();

  std::function<void()> push;
  GameDataManager& data = *GameDataManager::Instance(GetEngine());
  if ((isHead || !data.PushOnlyAtHead) && _pushEnemyOnHit) {
    ActiveRagdoll* ragdoll = target.GetComponentInParent<ActiveRagdoll>();
    RigidBody* rootBody = ragdoll ? ragdoll->GetSceneObject().GetComponentInChildren<RigidBody>() : nullptr;
    if (rootBody) {
      Log::Info("BulletHitObject " + target.Name() + "  mass " + MassText(rootBody->Mass()));
      const float forward = data.PushForwardForce * _traits.push;
      const Vector3 force = direction * forward + Math::Up * (data.PushUpForce * _traits.push);
      Handle<RigidBody> root(rootBody);
      Handle<RigidBody> part(target.GetComponent<RigidBody>());
      push = [&engine = GetEngine(), root, part, direction, forward, force] {
        Coroutines::WaitOneFrame(engine, [root, force] {
          if (RigidBody* b = root.Get()) b->AddForce(force, ForceMode::Impulse);
        });
        if (RigidBody* b = part.Get()) b->AddForce(direction * forward * 0.1f, ForceMode::Impulse);
      };
    }
  }
  if (!enemyInfo) return;
  const int baseDamage = _damage >= 0 ? _damage : std::numeric_limits<int>::max();
  const int damage = WrappedProduct(baseDamage, isHead ? Constants::DAMAGE_HEAD_SCALE : 1);
  enemyInfo->DamageEnemy(damage, CanActivateRagDollOnHit(), std::move(push));
  PlayHitEffects(enemyInfo, hitPoint);
}

void WeaponModel::Pierce(SceneObject& first, Vector3 hitPoint, Vector3 direction) {
  // Enemies only, as the instant ray: a shot through an enemy does not hurt a friend behind it.
  const std::uint32_t mask = (1u << LayerMaskStruct::Enemy(GetEngine())) | (1u << LayerMaskStruct::HitEnemy(GetEngine()));
  std::vector<const EnemyInfo*> through{first.GetComponentInParent<EnemyInfo>()};
  Vector3 from = hitPoint;
  float reach = _traits.pierceReach;
  int left = _traits.pierce;
  while (left > 0 && reach > 0) {
    RaycastHit r;
    if (!Physics::Raycast(GetEngine(), Ray{from + direction * PIERCE_STEP, direction}, reach, mask, r)) return;
    reach -= r.distance + PIERCE_STEP;
    from = r.point;
    SceneObject& part = r.collider->GetSceneObject();
    const EnemyInfo* who = part.GetComponentInParent<EnemyInfo>();
    if (!who || std::find(through.begin(), through.end(), who) != through.end()) continue;
    through.push_back(who);
    // The dead lying in the way do not stop the shot.
    if (who->HitPoints() > 0) --left;
    HitCharacter(part, r.point, direction);
  }
}

void WeaponModel::Blast(Vector3 centre, SceneObject* hit) {
  const std::uint32_t mask = (1u << LayerMaskStruct::Enemy(GetEngine())) | (1u << LayerMaskStruct::HitEnemy(GetEngine()));
  const EnemyInfo* struck = hit ? hit->GetComponentInParent<EnemyInfo>() : nullptr;
  // Each character in reach once, at its part nearest the blast: the part the overlap happens to
  // list first could as well be the head, for five times the damage.
  struct Target {
    const EnemyInfo* who;
    SceneObject* part;
    float distance;
  };
  std::vector<Target> targets;
  for (Collider* c : Physics::OverlapSphere(GetEngine(), centre, _traits.blastRadius, mask)) {
    SceneObject& part = c->GetSceneObject();
    const EnemyInfo* who = part.GetComponentInParent<EnemyInfo>();
    if (!who || who == struck) continue;
    const float distance = Math::Distance(part.GetTransform().Position(), centre);
    const auto known = std::find_if(targets.begin(), targets.end(), [who](const Target& t) { return t.who == who; });
    if (known == targets.end()) targets.push_back({who, &part, distance});
    else if (distance < known->distance) *known = {who, &part, distance};
  }
  for (const Target& t : targets) {
    const Vector3 at = t.part->GetTransform().Position();
    const Vector3 away(at.x - centre.x, 0, at.z - centre.z);
    HitCharacter(*t.part, at, glm::length(away) > 1e-3f ? glm::normalize(away) : GetTransform().Forward());
  }
}

void WeaponModel::PlayShootEffects() {
  for (const auto& e : _shootEffects)
    if (EffectBase* effect = e.Get()) effect->Play();
}

void WeaponModel::PlayHitEffects(EnemyInfo* enemyInfo, Vector3 point) {
  for (const auto& e : _hitEffects)
    if (EffectBase* effect = e.Get()) effect->PlayWithEnemy(enemyInfo, point);
}

// One effect that refuses is enough for false; with no effects the answer is true. FlyingBullet
// also uses this to decide whether a thrown weapon stays visible.
bool WeaponModel::CanActivateRagDollOnHit() const {
  for (const auto& e : _hitEffects)
    if (EffectBase* effect = e.Get(); effect && !effect->CanActivateRagDollOnHit()) return false;
  return true;
}
