#pragma once
// The player's hands: hold a copy of the weapon the profile puts in hand, keep it in step with the
// profile, take the holding pose of its type and play the attack animation when it fires.
#include "core/event.h"
#include "platform/animation/animator.h"
#include "platform/animation/parameter_hash.h"
#include "platform/component.h"
#include "platform/scene_object.h"

class WeaponModel;

class HandsScript : public Component {
  RS_REFLECT(HandsScript, Component)

 public:
  const int ATTACK_HASH = AnimationParameters::StringToHash("Attack");
  const int WEAPON_HASH = AnimationParameters::StringToHash("Weapon");

  void Awake() override;

  void WeaponChanged(const std::string& name);
  void UpdateWeapon();
  void PrepareHands();
  void PlayAttack();

  WeaponModel* ActiveWeapon() const;

  static void Reflect(TypeBuilder<HandsScript>& t) { t.Field("_pivot", &HandsScript::_pivot); }

 private:
  Handle<SceneObject> _pivot;
  Handle<Animator> _animator;
  Handle<WeaponModel> _activeWeapon;
  Subscriptions _subscriptions;
};
