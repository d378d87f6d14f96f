/*
 * Looks the weapon up by address and compares its row's level with the player's: a weapon on level
 * 3 gives {false, 3} at level index 3 and is open from 4.
 */
#include "ui/weapon_open_option.h"

WeaponOpenOption WeaponOpenOption::For(const WeaponConfig* weapon, const std::map<int, SpetialWeapon>& unlockLevels,
                                       int levelIndex) {
  for (const auto& [level, row] : unlockLevels)
    if (row.weaponConfig == weapon) return level < levelIndex ? WeaponOpenOption{} : WeaponOpenOption{false, level};
  // A weapon without a row has no gate.
  return {};
}
