/*
 * Builds weapon, store page and special weapon assets for tests by writing their authored fields
 * through reflection. Each builder hands its finished object to Keep, which owns it and returns a
 * plain pointer that lasts as long as the fixture. Pages and specials merely point at weapons, so
 * weapons are made first and passed in.
 */
#pragma once
// Catalogue assets made in code, for tables of cases that content files would spread thin.
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "progression/lent_weapon_config.h"
#include "progression/store_page_config.h"
#include "progression/weapon_config.h"

// The authored field `name` of an object, through its reflection.
template <class F, class T>
F& AuthoredField(T& object, std::string_view name) {
  const FieldInfo* field = TypeOf<T>().FindField(name);
  assert(field && "no such authored field");
  // Nothing here checks F against the field, so it must be the field's exact type.
  return *static_cast<F*>(field->access(&object));
}

class CatalogueFixture {
 public:
  // Names need not be unique: the same name twice gives two separate weapons.
  WeaponConfig* Weapon(const std::string& name, WeaponState initial = WeaponState::Locked, int adsToUnlock = 10) {
    auto w = std::make_unique<WeaponConfig>();
    w->SetName(name);
    AuthoredField<WeaponState>(*w, "_initialState") = initial;
    AuthoredField<int>(*w, "_adsToUnlock") = adsToUnlock;
    return Keep(std::move(w));
  }
  StorePageConfig* Page(std::vector<WeaponConfig*> weapons) {
    auto p = std::make_unique<StorePageConfig>();
    AuthoredField<std::vector<WeaponConfig*>>(*p, "_weaponConfigs") = std::move(weapons);
    return Keep(std::move(p));
  }
  SpecialWeaponConfig* Specials(std::vector<WeaponConfig*> weapons,
                                std::vector<SpecialWeaponConfig::SpecialWeaponBonusInfo> bonusRows = {}) {
    auto s = std::make_unique<SpecialWeaponConfig>();
    AuthoredField<std::vector<WeaponConfig*>>(*s, "_weaponConfigs") = std::move(weapons);
    AuthoredField<std::vector<SpecialWeaponConfig::SpecialWeaponBonusInfo>>(*s, "_specialWeaponAdditionalLevels") =
        std::move(bonusRows);
    return Keep(std::move(s));
  }

 private:
  template <class T>
  T* Keep(std::unique_ptr<T> object) {
    T* raw = object.get();
    _objects.push_back(std::move(object));
    return raw;
  }
  // Held by their common base. The list can grow without moving the objects, so earlier pointers
  // stay valid.
  std::vector<std::unique_ptr<Object>> _objects;
};
