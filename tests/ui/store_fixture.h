/*
 * Sets up the tuning data in its constructor, in the order it depends on itself: the weapons, the
 * pages that list them, then the table of weapons won by playing. Tests inherit it, move the
 * profile through P() and look at what the store makes of it.
 */
#pragma once
// A store made in code: tuning data with two pages and an unlock table, over a fresh profile.
#include "progression/catalogue_fixture.h"
#include "progression/game_data_manager.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "support/test_engine.h"

class StoreFixture {
 public:
  StoreFixture() {
    data = SceneObject::Create(engine.Get(), "Data")->AddComponent<GameDataManager>();
    // The last number is how many adverts a weapon still wants once unlocked: three for the Knife,
    // none for the Axe.
    pistol = catalogue.Weapon("Pistol", WeaponState::Available, 0);
    knife = catalogue.Weapon("Knife", WeaponState::Locked, 3);
    axe = catalogue.Weapon("Axe", WeaponState::Locked, 0);
    bow = catalogue.Weapon("Bow", WeaponState::Locked, 2);
    rifle = catalogue.Weapon("Rifle", WeaponState::Locked, 3);
    spear = catalogue.Weapon("Spear", WeaponState::Locked, 1);
    first = Page({pistol, knife, axe, bow}, true, 250, 100);
    second = Page({rifle, spear}, false, 500, 100);
    data->StorePages = {first, second};
    // Bow is won on level 3 (index 2), Spear on level 10 (index 9).
    data->spetialWeapon = {{"Bow", 3, bow}, {"Spear", 10, spear}};
  }

  StorePageConfig* Page(std::vector<WeaponConfig*> weapons, bool forAd, int price, int earn) {
    StorePageConfig* page = catalogue.Page(std::move(weapons));
    // The fields are reached by name, and the type given must be the field's own.
    AuthoredField<bool>(*page, "_randomUnlockForAd") = forAd;
    AuthoredField<int>(*page, "_randomUnlockForCoins") = price;
    AuthoredField<int>(*page, "_earnCoinsForAd") = earn;
    return page;
  }
  Profile& P() { return *GameProgress::Profile(engine.Get()); }
  WeaponState StateOf(const WeaponConfig* w) { return P().GetOrCreateWeapon(*w).State; }

  // Must stay the first member: the weapons and pages below go into this engine's object table, so
  // it has to exist before them and outlast them.
  TestEngine engine{TestEngine::Fixtures() / "progression"};
  CatalogueFixture catalogue;
  GameDataManager* data;
  WeaponConfig *pistol, *knife, *axe, *bow, *rifle, *spear;
  StorePageConfig *first, *second;
};
