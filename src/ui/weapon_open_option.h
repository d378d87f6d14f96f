#pragma once
// The level gate of a weapon in the store: a weapon won by progress on some level cannot be bought
// or picked before the level after it.
#include <map>

#include "progression/spetial_weapon.h"

class WeaponConfig;

struct WeaponOpenOption {
  bool isNotBlocked = true;
  int needLevel = 0;  // when blocked: the level index (from 0) whose win gives the weapon

  bool operator==(const WeaponOpenOption&) const = default;

  // The gate of `weapon` from the weapon-unlock table (by level index) at the player's level index.
  static WeaponOpenOption For(const WeaponConfig* weapon, const std::map<int, SpetialWeapon>& unlockLevels, int levelIndex);
};
