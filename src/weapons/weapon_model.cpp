/*
 * Carries a shot from the global shoot event to the damage. Shoot starts the attack animation and,
 * after a delay, ShotStep launches a copy of _bullet, casts an instant ray as well, or throws a
 * copy of the weapon itself when it has neither. Collisions come back through the callback given
 * to FlyingBullet, ray hits directly, and both end in BulletHitObject, which works out the push
 * and the damage. Delayed steps and callbacks hold the weapon by handle, so they do nothing once
 * it is destroyed.
 */
#include "weapons/weapon_model.h"

#include <cstdint>
#include <limits>
#include <sstream>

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
#include "simulation/enemy_info.h"
#include "simulation/head_manager.h"
#include "weapons/flying_bullet.h"

RS_REGISTER(WeaponModel)

namespace {
// Damage times the multiplier as the game has always counted it: 32-bit, wrapping around.
int WrappedProduct(int damage, int scale) {
  // Multiplied as unsigned because signed overflow is undefined in C++. 100 times 3 gives 300,
  // while 2147483647 times 3 wraps to 2147483645.
  return static_cast<int>(static_cast<std::uint32_t>(damage) * static_cast<std::uint32_t>(scale));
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
  if (!_previewOnly) _shot = GlobalEvents::OnShootInPoint.Connect<&WeaponModel::Shoot>(this);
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
  Handle<WeaponModel> self(this);
  // The point and hit are captured by value, since the caller's references may be gone when the
  // wait ends.
  Coroutines::Wait(_attackAnimationDelay, [self, point, hit] {
    if (WeaponModel* w = self.Get()) w->ShotStep(point, hit);
  });
}

void WeaponModel::ShotStep(Vector3 point, const RaycastHit& hit) {
  if (_instantShot && !_bullet) return;  // the ray needs the projectile's muzzle position
  // The projectile is made before the ray is cast, so that a ray hit can pin this very copy.
  Transform* bullet = CreateNewBullet(point, hit);
  TryInstantShoot(point, bullet);
  TryToThrow(point, hit);
  PlayShootEffects();
}

Transform* WeaponModel::CreateNewBullet(Vector3 point, const RaycastHit& hit) {
  if (!_bullet) return nullptr;
  Transform* bullet = CreteNewBullet();
  SendBullet(*bullet, point, hit);
  return bullet;
}

Transform* WeaponModel::CreteNewBullet() {
  SceneObject& original = *_bullet;
  SceneObject* copy = Instantiate(original);
  copy->SetActive(true);
  Transform& t = copy->GetTransform();
  t.SetPosition(original.GetTransform().Position());
  // The original's world scale becomes the local scale, so a copy without a parent comes out at
  // the size the original has under its parents.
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
  flying->SetBulletSpeed(_bulletSpeed, point, hit, [self](SceneObject* target, Vector3 contact) {
    if (WeaponModel* w = self.Get(); w && target) w->BulletHitObject(*target, contact);
  });
}

void WeaponModel::TryInstantShoot(Vector3 point, Transform* bullet) {
  if (!_instantShot) return;
  const Vector3 origin = _bullet->GetTransform().Position();
  const Vector3 d = point - origin;
  const float length = glm::length(d);
  // With the aim point on the muzzle there is no direction, and the division below would be by
  // zero.
  if (length <= 0) return;
  const std::uint32_t mask = (1u << LayerMaskStruct::Enemy()) | (1u << LayerMaskStruct::HitEnemy());
  RaycastHit rayHit;
  // The ray reaches twice as far as the aim point, 20 units for a point 10 away, and sees only the
  // two enemy layers. On a miss the projectile flies on and can still report a collision.
  if (!Physics::Raycast(Ray{origin, d / length}, 2 * length, mask, rayHit)) return;
  // Pinned before the damage is dealt; this also marks the projectile attached, so its collision
  // cannot report a second hit.
  if (bullet)
    if (FlyingBullet* flying = bullet->GetSceneObject().GetComponent<FlyingBullet>()) flying->BulletHit(rayHit);
  BulletHitObject(rayHit.collider->GetSceneObject(), rayHit.point);
}

void WeaponModel::TryToThrow(Vector3 point, const RaycastHit& hit) {
  if (_bullet || _instantShot) return;
  WeaponModel* copy = Utils::CloneObject<WeaponModel>(GetSceneObject());
  // Start reads this mark, so it has to be set before the copy starts.
  copy->SetWorkAsBullet();
  copy->GetTransform().SetParent(nullptr, true);
  SendBullet(copy->GetTransform(), point, hit);
  // Hidden only after the copy was made and detached, so hiding the weapon does not take the copy
  // with it.
  HideOriginalWeapon();
}

void WeaponModel::HideOriginalWeapon() {
  GetSceneObject().SetActive(false);
  Handle<WeaponModel> self(this);
  Coroutines::Wait(FREE_HANDS_DURATION, [self] {
    if (WeaponModel* w = self.Get()) w->GetSceneObject().SetActive(true);
  });
}

void WeaponModel::BulletHitObject(SceneObject& target, Vector3 hitPoint) {
  // Measured from the weapon, not from the projectile, so the push points away from the shooter's
  // side.
  const Vector3 direction = Math::Normalized(hitPoint - GetTransform().Position());
  if (!Utils::IsEnemy(target) && target.Layer() != Constants::PHYSICS_LAYER_FRIEND) return;
  const bool isHead = target.GetComponent<HeadTag>() != nullptr;
  EnemyInfo* enemyInfo = target.GetComponentInParent<EnemyInfo>();

  std::function<void()> push;
  GameDataManager& data = *GameDataManager::Instance();
  // With PushOnlyAtHead set, a body hit still does damage but pushes nothing.
  if ((isHead || !data.PushOnlyAtHead) && _pushEnemyOnHit) {
    ActiveRagdoll* ragdoll = target.GetComponentInParent<ActiveRagdoll>();
    RigidBody* rootBody = ragdoll ? ragdoll->GetSceneObject().GetComponentInChildren<RigidBody>() : nullptr;
    if (rootBody) {
      Log::Info("BulletHitObject " + target.Name() + "  mass " + MassText(rootBody->Mass()));
      const float forward = data.PushForwardForce;
      const Vector3 force = direction * forward + Math::Up * data.PushUpForce;
      Handle<RigidBody> root(rootBody);
      Handle<RigidBody> part(target.GetComponent<RigidBody>());
      // Only prepared here and handed to DamageEnemy. When it runs, the part that was hit gets a
      // tenth of the forward force at once, 5 for a force of 50, and the root body gets the full
      // force with the upward part one frame later. Handles cover bodies destroyed in between.
      push = [root, part, direction, forward, force] {
        Coroutines::WaitOneFrame([root, force] {
          if (RigidBody* b = root.Get()) b->AddForce(force, ForceMode::Impulse);
        });
        if (RigidBody* b = part.Get()) b->AddForce(direction * forward * 0.1f, ForceMode::Impulse);
      };
    }
  }
  // A target without an EnemyInfo takes no damage, and the prepared push is dropped with it.
  if (!enemyInfo) return;
  // A negative _damage stands for the largest int, 2147483647.
  const int baseDamage = _damage >= 0 ? _damage : std::numeric_limits<int>::max();
  const int damage = WrappedProduct(baseDamage, isHead ? Constants::DAMAGE_HEAD_SCALE : 1);
  enemyInfo->DamageEnemy(damage, CanActivateRagDollOnHit(), std::move(push));
  PlayHitEffects(enemyInfo, hitPoint);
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
