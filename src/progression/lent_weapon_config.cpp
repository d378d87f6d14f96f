/*
 * Decides which won levels bring a special weapon offer and how long the loan lasts; a bonus row
 * for a level overrides the regular period and duration.
 */
#include "progression/lent_weapon_config.h"

#include "core/saturating.h"
#include "progression/game_progress.h"

const SpecialWeaponConfig::SpecialWeaponBonusInfo* SpecialWeaponConfig::GetWeaponBonus(int level) const {
  for (const SpecialWeaponBonusInfo& row : _specialWeaponAdditionalLevels)
    if (row.Level == level) return &row;
  return nullptr;
}

bool SpecialWeaponConfig::CanGiveSpecialWeapon(int levelIndex) const {
  const int n = SaturatingAdd(levelIndex, 1);
  if (GetWeaponBonus(n)) return true;
  // Without the check for a negative d, levels before the first could match, as -8 % 8 is 0;
  // period 0 means one regular offer and must not reach the division. With first level 10 and
  // period 8, indices 9 and 17 give d 0 and 8, so both offer.
  const int d = n - _firstSpecialWeaponLevel;
  if (d < 0) return false;
  if (_specialWeaponGivePeriod == 0) return d == 0;
  return d % _specialWeaponGivePeriod == 0;
}

int SpecialWeaponConfig::GetSpecialWeaponLevelsDuration() const {
  if (const SpecialWeaponBonusInfo* bonus = GetWeaponBonus(SaturatingAdd(GameProgress::Profile(GetEngine())->LevelIndex, 1))) return bonus->Duration;
  return _levelsDuration;
}

bool SpecialWeaponConfig::HasWeaponConfig(std::string_view name) const {
  for (const WeaponConfig* w : _weaponConfigs)
    if (w && w->Name() == name) return true;
  return false;
}
