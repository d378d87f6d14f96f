/*
 * Covers lending a special weapon, from the choice of levels to the countdown that takes it back.
 * SpecialWeaponConfig decides on which levels an offer is made and for how long, mixing a regular
 * period with bonus rows for single levels. SpecialWeaponInfo, reached through a Profile, holds
 * the loan and counts it down with each won level, and an EventRecorder counts the events raised
 * on the way. Config rows name levels from 1, while the questions take indices from 0.
 */
#include <gtest/gtest.h>

#include "progression/catalogue_fixture.h"
#include "progression/event_recorder.h"
#include "progression/game_progress.h"
#include "progression/lent_weapon_config.h"
#include "progression/lent_weapon_info.h"
#include "support/test_engine.h"

namespace {
using Bonus = SpecialWeaponConfig::SpecialWeaponBonusInfo;

// The defaults give offers at level 10 and every 8 levels after it. The two values are written
// into the config's fields by name.
SpecialWeaponConfig* Config(CatalogueFixture& c, std::vector<Bonus> bonus = {}, int period = 8, int first = 10) {
  SpecialWeaponConfig* config = c.Specials({c.Weapon("Bazooka"), c.Weapon("Minigun")}, std::move(bonus));
  AuthoredField<int>(*config, "_specialWeaponGivePeriod") = period;
  AuthoredField<int>(*config, "_firstSpecialWeaponLevel") = first;
  return config;
}
}  // namespace

TEST(SpecialWeaponConfig, OfferLevels) {
  CatalogueFixture c;
  struct Case {
    const char* name;
    SpecialWeaponConfig* config;
    std::vector<int> offeredIndices;  // among 0..40
  };
  // Level 10 is index 9, and the next regular offer after level 34 would be index 41, just outside
  // the range asked. A bonus row adds its own level, even before the first regular offer, without
  // shifting the others. Period 0 means no repeats.
  const Case cases[] = {
      {"defaults: levels 10, 18, 26, 34", Config(c), {9, 17, 25, 33}},
      {"bonus level 11", Config(c, {{11, 2}}), {9, 10, 17, 25, 33}},
      {"bonus below the first offer", Config(c, {{3, 1}}), {2, 9, 17, 25, 33}},
      {"period 0: only the first offer", Config(c, {}, 0), {9}},
      {"period 1 from level 1", Config(c, {}, 1, 1), [] {
         std::vector<int> all;
         for (int i = 0; i <= 40; ++i) all.push_back(i);
         return all;
       }()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<int> offered;
    for (int i = 0; i <= 40; ++i)
      if (k.config->CanGiveSpecialWeapon(i)) offered.push_back(i);
    EXPECT_EQ(offered, k.offeredIndices);
  }
}

TEST(SpecialWeaponConfig, BonusRowsAndNames) {
  TestEngine engine;
  CatalogueFixture c;
  // Two rows name level 5, and the first of them wins, so its duration is 2 and not 9.
  SpecialWeaponConfig* config = Config(c, {{5, 2}, {7, 0}, {5, 9}});
  ASSERT_TRUE(config->GetWeaponBonus(5));
  EXPECT_EQ(config->GetWeaponBonus(5)->Duration, 2);
  EXPECT_EQ(config->GetWeaponBonus(6), nullptr);

  struct Case {
    int levelIndex, duration;
  };
  // The duration follows the profile's current level. Index 4 is level 5 and gives 2; index 6 is
  // level 7, whose explicit 0 is kept. Levels without a row get 3.
  for (const Case k : {Case{4, 2}, Case{6, 0}, Case{5, 3}, Case{9, 3}}) {
    GameProgress::Profile(engine.Get())->LevelIndex = k.levelIndex;
    EXPECT_EQ(config->GetSpecialWeaponLevelsDuration(), k.duration) << "level index " << k.levelIndex;
  }

  EXPECT_TRUE(config->HasWeaponConfig("Minigun"));
  EXPECT_FALSE(config->HasWeaponConfig("minigun"));
}

TEST(SpecialWeaponInfo, LentForAFixedNumberOfWonLevels) {
  struct Case {
    int duration;
    int levelsInHand;  // won levels after which it is still lent
  };
  TestEngine engine;
  // A loan of 3 survives two wins and ends with the third. A loan of 0 is still active once given
  // and ends with the first win, just as a loan of 1 does.
  for (const Case k : {Case{3, 2}, Case{1, 0}, Case{0, 0}}) {
    SCOPED_TRACE(k.duration);
    Profile profile(&engine.Get());
    SpecialWeaponInfo& info = profile.GetSpecialWeapon();
    EventRecorder events(engine.Get());
    info.GiveSpecialWeapon("Bazooka", k.duration);
    EXPECT_TRUE(info.IsActive());
    EXPECT_EQ(info.LevelsTotal, k.duration);
    EXPECT_EQ(events.specialChanges, 1);
    for (int won = 1; won <= k.levelsInHand; ++won) {
      info.LevelCompleted();
      EXPECT_EQ(info.ActiveWeapon, "Bazooka") << "after " << won << " won levels";
    }
    info.LevelCompleted();
    EXPECT_FALSE(info.IsActive());
    // Giving and taking back raise one event each; the wins in between raise none. LevelsTotal
    // keeps the length of the ended loan.
    EXPECT_EQ(events.specialChanges, 2);
    EXPECT_EQ(info.LevelsTotal, k.duration);
  }
}

TEST(SpecialWeaponInfo, CountsDownWithNothingLentAndIsReplacedByANewOne) {
  TestEngine engine;
  Profile profile(&engine.Get());
  SpecialWeaponInfo& info = profile.GetSpecialWeapon();
  EventRecorder events(engine.Get());
  info.LevelCompleted();
  info.LevelCompleted();
  // The count goes below zero when nothing is lent, so a negative LevelsLeft is a normal value.
  EXPECT_EQ(info.LevelsLeft, -2);
  EXPECT_EQ(events.specialChanges, 0);

  // This only raises the offer event; the weapon is lent by GiveSpecialWeapon.
  info.TryToGiveSpecialWeapon();
  EXPECT_EQ(events.specialOffers, 1);
  EXPECT_FALSE(info.IsActive());

  info.GiveSpecialWeapon("Bazooka", 3);
  info.LevelCompleted();
  // One win has left two of the three levels. The new loan replaces the rest and does not add to
  // it, so both counts are 2, not 4.
  info.GiveSpecialWeapon("Minigun", 2);
  EXPECT_EQ(info.ActiveWeapon, "Minigun");
  EXPECT_EQ(info.LevelsLeft, 2);
  EXPECT_EQ(info.LevelsTotal, 2);
}
