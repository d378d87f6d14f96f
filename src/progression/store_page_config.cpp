/*
 * Finds a weapon by name with a linear scan of the page, passing over null entries.
 */
#include "progression/store_page_config.h"

RS_REGISTER(StorePageConfig)

bool StorePageConfig::HasWeaponConfig(std::string_view name) const {
  for (const WeaponConfig* w : _weaponConfigs)
    if (w && w->Name() == name) return true;
  return false;
}
