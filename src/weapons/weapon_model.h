#pragma once
// The root of every weapon: turns a shot event into an instant ray hit, a launched projectile or a
// throw of a copy of itself, and applies what a hit does (damage, head multiplier, push, effects).
#include <cstdint>
#include <functional>
#include <vector>

#include "core/event.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene_object.h"
#include "progression/weapon_traits.h"
#include "scenery/effect_base.h"
#include "weapons/weapon_type.h"

class EnemyInfo;

class WeaponModel : public Component {
  RS_REFLECT(WeaponModel, Component)

 public:
  static constexpr float FREE_HANDS_DURATION = 0.4f;
  // How far past a hit a piercing shot looks for the next character.
  static constexpr float PIERCE_STEP = 0.01f;
  // How close to the part it was aimed at a projectile that strikes something else still hits it.
  static constexpr float NEAR_MISS = 0.6f;

  Handle<SceneObject> RightHandPivot;
  Handle<SceneObject> StorePivot;
  // The hand on the fore-end of a weapon held with two: hidden in the template, shown only while the
  // player holds the weapon (never on the preview rig nor on a thrown copy).
  Handle<SceneObject> LeftHand;
  // Called at the start of every shot; the hands put their attack animation here.
  std::function<void()> OnPlayAttack;

  ::WeaponType WeaponType() const { return _weaponType; }

  void Start() override;

  void Shoot(Vector3 point, const RaycastHit& hit);
  Transform* CreateNewBullet(Vector3 point, const RaycastHit& hit);
  Transform* CreteNewBullet();
  void SendBullet(Transform& bullet, Vector3 point, const RaycastHit& hit);
  void TryToThrow(Vector3 point, const RaycastHit& hit);
  void HideOriginalWeapon();
  void TryInstantShoot(Vector3 point, Transform* bullet);
  void BulletHitObject(SceneObject& target, Vector3 hitPoint);
  void PlayShootEffects();
  void PlayHitEffects(EnemyInfo* enemyInfo, Vector3 point);
  bool CanActivateRagDollOnHit() const;
  void RemoveRBIfAny();

  // The catalogue's traits of this weapon; the hands set them on the copy they hold.
  void SetTraits(const WeaponTraits& traits) { _traits = traits; }
  const WeaponTraits& Traits() const { return _traits; }

  // Marks a copy made to fly as a thrown projectile; it never shoots. Call before its first frame.
  void SetWorkAsBullet() { _workAsBullet = true; }
  bool WorkAsBullet() const { return _workAsBullet; }
  // A copy that is only looked at (the preview rig): it never shoots. Call before its first frame.
  void SetPreviewOnly() { _previewOnly = true; }
  // What a shot launches: a projectile's original, copied at every shot; nullptr for a weapon that
  // shoots instantly or throws itself.
  SceneObject* Bullet() const { return _bullet.Get(); }

  static void Reflect(TypeBuilder<WeaponModel>& t) {
    t.Field("RightHandPivot", &WeaponModel::RightHandPivot).Field("StorePivot", &WeaponModel::StorePivot);
    t.Field("LeftHand", &WeaponModel::LeftHand);
    t.Field("_weaponType", &WeaponModel::_weaponType).Field("_attackAnimationDelay", &WeaponModel::_attackAnimationDelay);
    t.Field("_damage", &WeaponModel::_damage).Field("_bullet", &WeaponModel::_bullet);
    t.Field("_bulletSpeed", &WeaponModel::_bulletSpeed).Field("_instantShot", &WeaponModel::_instantShot);
    t.Field("_shootEffects", &WeaponModel::_shootEffects).Field("_hitEffects", &WeaponModel::_hitEffects);
    t.Field("_pushEnemyOnHit", &WeaponModel::_pushEnemyOnHit);
  }

 private:
  // The part of a character a shot was aimed at, followed while the shot is on its way.
  struct AimedPart {
    Handle<SceneObject> part;
    Vector3 localPoint{0};
  };
  void ShotStep(Vector3 point, const RaycastHit& hit, const AimedPart& aimed);
  // Where the shot goes: the aimed part where it is now, and for a projectile where it will be when
  // the projectile gets there, so that a tap on a running enemy hits it.
  Vector3 AimPoint(Vector3 point, const AimedPart& aimed) const;
  // Seconds a projectile of this weapon takes to reach the point from the muzzle.
  float FlightTime(Vector3 point) const;
  // The nearest collider of the mask along the ray that is no dead character's.
  bool FirstLivingHit(Vector3 origin, Vector3 direction, float reach, std::uint32_t mask, RaycastHit& hit) const;
  // Damage, push and hit effects on one character part, the shot flying along `direction`.
  void HitCharacter(SceneObject& target, Vector3 hitPoint, Vector3 direction);
  // The characters behind a hit character, along the shot, that a piercing shot goes on through.
  void Pierce(SceneObject& first, Vector3 hitPoint, Vector3 direction);
  // Every character near the hit but the one hit, thrown away from it.
  void Blast(Vector3 centre, SceneObject* hit);

  ::WeaponType _weaponType = ::WeaponType::Default;
  float _attackAnimationDelay = 0.1f;
  int _damage = 10;
  Handle<SceneObject> _bullet;
  float _bulletSpeed = 15;
  bool _instantShot = false;
  std::vector<Handle<EffectBase>> _shootEffects;
  std::vector<Handle<EffectBase>> _hitEffects;
  bool _pushEnemyOnHit = true;
  WeaponTraits _traits;
  AimedPart _shotAim;  // of the shot being fired, for the projectiles it launches
  bool _workAsBullet = false;
  bool _previewOnly = false;
  Subscription _shot;
};
