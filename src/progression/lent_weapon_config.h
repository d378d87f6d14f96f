#pragma once
// SpecialWeaponConfig: when special weapons are lent and for how many won levels. Level numbers
// here count from 1, as the authors number levels.
#include <string_view>
#include <vector>

#include "core/content_ranges.h"
#include "platform/asset.h"
#include "progression/weapon_config.h"

class SpecialWeaponConfig : public Asset {
  RS_REFLECT(SpecialWeaponConfig, Asset)

 public:
  // An extra offer level with its own duration.
  struct SpecialWeaponBonusInfo {
    RS_RECORD(SpecialWeaponBonusInfo)
    int Level = 0;
    int Duration = 0;
    static void Reflect(TypeBuilder<SpecialWeaponBonusInfo>& t) {
      t.Field("Level", &SpecialWeaponBonusInfo::Level, ContentRanges::LEVEL_NUMBER)
          .Field("Duration", &SpecialWeaponBonusInfo::Duration, ContentRanges::LEVEL_COUNT);
    }
  };

  // The special weapons, in slot order.
  const std::vector<WeaponConfig*>& Weapons() const { return _weaponConfigs; }

  // The first bonus row of that level number, or nullptr.
  const SpecialWeaponBonusInfo* GetWeaponBonus(int level) const;
  // Whether the win of the level with this index (from 0) brings an offer.
  bool CanGiveSpecialWeapon(int levelIndex) const;
  // Duration of a weapon given now: the bonus row of the profile's level, else the usual one.
  int GetSpecialWeaponLevelsDuration() const;
  bool HasWeaponConfig(std::string_view name) const;

  static void Reflect(TypeBuilder<SpecialWeaponConfig>& t) {
    t.Field("_weaponConfigs", &SpecialWeaponConfig::_weaponConfigs);
    t.Field("_specialWeaponGivePeriod", &SpecialWeaponConfig::_specialWeaponGivePeriod, ContentRanges::LEVEL_COUNT);
    t.Field("_firstSpecialWeaponLevel", &SpecialWeaponConfig::_firstSpecialWeaponLevel, ContentRanges::LEVEL_NUMBER);
    t.Field("_levelsDuration", &SpecialWeaponConfig::_levelsDuration, ContentRanges::LEVEL_COUNT);
    t.Field("_specialWeaponAdditionalLevels", &SpecialWeaponConfig::_specialWeaponAdditionalLevels);
  }

 private:
  std::vector<WeaponConfig*> _weaponConfigs;
  int _specialWeaponGivePeriod = 8;
  int _firstSpecialWeaponLevel = 10;
  int _levelsDuration = 3;
  std::vector<SpecialWeaponBonusInfo> _specialWeaponAdditionalLevels;
};
