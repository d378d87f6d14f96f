/*
 * Checks that a store page finds weapons by exact name, where case and a trailing space count, and
 * that a weapon's picture follows the locked flag passed in.
 */
#include "progression/store_page_config.h"

#include <gtest/gtest.h>

#include "progression/catalogue_fixture.h"

TEST(StorePageConfig, NamesMatchExactly) {
  CatalogueFixture c;
  StorePageConfig* page = c.Page({c.Weapon("Axe"), c.Weapon("Bow")});
  EXPECT_TRUE(page->HasWeaponConfig("Axe"));
  EXPECT_FALSE(page->HasWeaponConfig("axe"));
  EXPECT_FALSE(page->HasWeaponConfig("Axe "));
  // An empty page does not match the empty name either.
  EXPECT_FALSE(c.Page({})->HasWeaponConfig(""));
}

TEST(WeaponConfig, PictureFollowsTheLockedFlag) {
  CatalogueFixture c;
  WeaponConfig* axe = c.Weapon("Axe");
  AuthoredField<std::string>(*axe, "_lockedSprite") = "Axe_locked";
  AuthoredField<std::string>(*axe, "_unLockedSprite") = "Axe_tile";
  EXPECT_EQ(axe->GetSprite(true), "Axe_locked");
  EXPECT_EQ(axe->GetSprite(false), "Axe_tile");
}
