#pragma once
// One weapon the player can hold. The asset's name is the weapon's name everywhere: in the
// profile, in events and in the hands.
#include <string>

#include "core/content_ranges.h"
#include "platform/asset.h"
#include "platform/scene_object.h"
#include "progression/weapon_state.h"
#include "progression/weapon_traits.h"

class WeaponConfig : public Asset {
  RS_REFLECT(WeaponConfig, Asset)

 public:
  // The model cloned into the hands and the preview.
  SceneObject* Template() const { return _template.Get(); }
  // Adverts to watch once the weapon was opened; the starting AdsLeft of its profile entry.
  int AdsToUnlock() const { return _adsToUnlock; }
  // The state before the profile has an entry for the weapon.
  WeaponState InitialState() const { return _initialState; }
  // Not used for locking: the store's level lock comes from the weapon-unlock table.
  int RequiredLevel() const { return _levelRequired; }

  // What the weapon does beyond its model: rate of fire, spread, pierce, blast, push.
  const WeaponTraits& Traits() const { return _traits; }
  // The weapon's part in a player's hands, in a few words (the store shows it).
  const std::string& Role() const { return _role; }

  // Pictures, by resource name: the store tile while locked, otherwise the unlocked picture.
  const std::string& GetSprite(bool locked) const { return locked ? _lockedSprite : _unLockedSprite; }
  // The weapon's outline, shown while the progress towards it is incomplete.
  const std::string& NextUnlockWeaponSpriteConture() const { return nextUnlockWeaponSpriteConture; }

  static void Reflect(TypeBuilder<WeaponConfig>& t) {
    t.Field("_lockedSprite", &WeaponConfig::_lockedSprite).Field("_unLockedSprite", &WeaponConfig::_unLockedSprite);
    t.Field("_template", &WeaponConfig::_template).Field("_adsToUnlock", &WeaponConfig::_adsToUnlock, ContentRanges::ADVERTS);
    t.Field("_initialState", &WeaponConfig::_initialState).Field("_levelRequired", &WeaponConfig::_levelRequired, ContentRanges::LEVEL_COUNT);
    t.Field("nextUnlockWeaponSpriteConture", &WeaponConfig::nextUnlockWeaponSpriteConture);
    t.Field("_traits", &WeaponConfig::_traits).Field("_role", &WeaponConfig::_role);
  }

 private:
  std::string _lockedSprite;
  std::string _unLockedSprite;
  Handle<SceneObject> _template;
  int _adsToUnlock = 10;
  WeaponState _initialState = WeaponState::Locked;
  int _levelRequired = 1;
  std::string nextUnlockWeaponSpriteConture;
  WeaponTraits _traits;
  std::string _role;
};
