#pragma once
// One row of the weapon-unlock table: the weapon won with the win of a level.
#include <string>

#include "core/content_ranges.h"
#include "progression/weapon_config.h"

struct SpetialWeapon {
  RS_RECORD(SpetialWeapon)
  std::string name;  // a label for the authors
  int levelIndex = 0;  // the level number, counted from 1
  WeaponConfig* weaponConfig = nullptr;

  // The level counted from 0, as the profile counts it.
  int GetLevel() const { return levelIndex - 1; }

  static void Reflect(TypeBuilder<SpetialWeapon>& t) {
    t.Field("name", &SpetialWeapon::name).Field("levelIndex", &SpetialWeapon::levelIndex, ContentRanges::LEVEL_NUMBER);
    t.Field("weaponConfig", &SpetialWeapon::weaponConfig);
  }
};
