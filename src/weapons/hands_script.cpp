/*
 * Awake and both weapon events end in UpdateWeapon, which swaps the held copy for the profile's
 * current weapon, ties its attack callback to the hands' animator and then sets the pose.
 */
#include "weapons/hands_script.h"

#include "core/events.h"
#include "progression/game_progress.h"
#include "weapons/weapon_model.h"
#include "weapons/weapon_placement.h"

void HandsScript::Awake() {
  // Fetched before the first UpdateWeapon, because PrepareHands sets the pose through this handle
  // and skips it when there is no animator.
  _animator = GetComponent<Animator>();
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnActiveWeaponChanged.Connect<&HandsScript::WeaponChanged>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnSpecialWeaponWasChanged.Connect<&HandsScript::UpdateWeapon>(this));
  UpdateWeapon();
}

WeaponModel* HandsScript::ActiveWeapon() const { return _activeWeapon.Get(); }

// The name passed with the event is ignored: UpdateWeapon asks the profile instead.
void HandsScript::WeaponChanged(const std::string&) { UpdateWeapon(); }

void HandsScript::UpdateWeapon() {
  Transform& grip = _pivot ? _pivot->GetTransform() : GetTransform();
  WeaponModel* weapon =
      WeaponPlacement::ReplaceWeapon(_activeWeapon, GameProgress::Profile(GetEngine())->GetCurrentWeaponInHands(), grip, false);
  if (!weapon) return;
  if (SceneObject* left = weapon->LeftHand.Get()) left->SetActive(true);
  // The weapon keeps this callback, so it captures a handle: an attack after the hands are gone
  // does nothing.
  Handle<HandsScript> self(this);
  weapon->OnPlayAttack = [self] {
    if (HandsScript* h = self.Get()) h->PlayAttack();
  };
  PrepareHands();
}

void HandsScript::PrepareHands() {
  WeaponModel* weapon = _activeWeapon.Get();
  Animator* animator = _animator.Get();
  if (weapon && animator) animator->SetInteger(WEAPON_HASH, static_cast<int>(weapon->WeaponType()));
}

void HandsScript::PlayAttack() {
  if (Animator* a = _animator.Get()) a->SetTrigger(ATTACK_HASH);
}
