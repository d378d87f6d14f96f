/*
 * Looks a weapon up by name among the page's entries, skipping null ones.
 */
#include "progression/store_page_config.h"

bool StorePageConfig::HasWeaponConfig(std::string_view name) const {
  for (const WeaponConfig* w : _weaponConfigs)
    if (w && w->Name() == name) return true;
  return false;
}
