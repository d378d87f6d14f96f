#pragma once
// The profile's entry for one weapon the player has met.
#include <string>

#include "progression/weapon_state.h"

class WeaponConfig;

struct Weapon {
  std::string Name;  // the WeaponConfig's name; the key of the entry
  WeaponState State = WeaponState::Locked;
  int AdsLeft = 0;  // may go below 0

  Weapon() = default;
  explicit Weapon(const WeaponConfig& config) { SetDefaultValues(config); }
  void SetDefaultValues(const WeaponConfig& config);
};
