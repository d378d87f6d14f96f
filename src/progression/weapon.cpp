/*
 * Overwrites all three fields of a profile entry from its weapon's configuration.
 */
#include "progression/weapon.h"

#include "progression/weapon_config.h"

void Weapon::SetDefaultValues(const WeaponConfig& config) {
  AdsLeft = config.AdsToUnlock();
  Name = config.Name();
  State = config.InitialState();
}
