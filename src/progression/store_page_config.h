#pragma once
// One page of the store: its weapons in tile order and its own prices and advert offers. The
// asset's name is shown on the page's tab.
#include <string>
#include <string_view>
#include <vector>

#include "core/content_ranges.h"
#include "platform/asset.h"
#include "progression/weapon_config.h"

class StorePageConfig : public Asset {
  RS_REFLECT(StorePageConfig, Asset)

 public:
  const std::vector<WeaponConfig*>& Weapons() const { return _weaponConfigs; }
  bool RandomUnlockForAd() const { return _randomUnlockForAd; }
  // Price of opening a random weapon of the page; 0 or less hides the offer.
  int RandomUnlockForCoins() const { return _randomUnlockForCoins; }
  // Coins paid for an advert watched on this page; 0 or less hides the offer.
  int EarnCoinsForAd() const { return _earnCoinsForAd; }

  // Exact, case-sensitive match.
  bool HasWeaponConfig(std::string_view name) const;

  static void Reflect(TypeBuilder<StorePageConfig>& t) {
    t.Field("_weaponConfigs", &StorePageConfig::_weaponConfigs).Field("_name", &StorePageConfig::_name);
    t.Field("_randomUnlockForAd", &StorePageConfig::_randomUnlockForAd, ContentRanges::ADVERTS);
    t.Field("_randomUnlockForCoins", &StorePageConfig::_randomUnlockForCoins, ContentRanges::COINS);
    t.Field("_earnCoinsForAd", &StorePageConfig::_earnCoinsForAd, ContentRanges::COINS);
  }

 private:
  std::vector<WeaponConfig*> _weaponConfigs;
  std::string _name;
  bool _randomUnlockForAd = false;
  int _randomUnlockForCoins = 0;
  int _earnCoinsForAd = 0;
};
