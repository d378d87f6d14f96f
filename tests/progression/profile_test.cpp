/*
 * Runs the profile's operations on the object GameProgress keeps for the engine, so each change
 * can be checked in three places: the fields, the events caught by an EventRecorder and the text
 * in storage. Together the tests show which calls save and which only answer or raise an event.
 * They also fix the order inside LevelCompleted, where the save comes before the countdown of the
 * lent weapon. Weapon names are resolved against the engine's catalogue, with its default weapon
 * as the fallback.
 */
#include "progression/profile.h"

#include <gtest/gtest.h>

#include "progression/game_data_manager.h"
#include "platform/storage/player_prefs.h"
#include "progression/catalogue_fixture.h"
#include "progression/event_recorder.h"
#include "progression/game_progress.h"
#include "progression/profile_save_format.h"
#include "support/test_engine.h"

namespace {
class ProfileTest : public ::testing::Test {
 protected:
  // The engine keeps one profile, so repeated calls in a test see each other's changes.
  Profile& P() { return *GameProgress::Profile(engine.Get()); }
  // The saved text, or "" when nothing was saved.
  std::string Saved() { return PlayerPrefs::GetString(engine.Get(), GameProgress::PROFILE_FILE); }

  TestEngine engine;
  CatalogueFixture catalogue;
};
}  // namespace

TEST_F(ProfileTest, SetCountRaisesAndSavesEvenWhenTheValueIsTheSame) {
  P().SetCount(0);
  // The recorder starts after the first SetCount, so its list holds just the calls that follow.
  EventRecorder events(engine.Get());
  P().SetCount(0);
  EXPECT_EQ(events.resources, std::vector<int>{0});
  // With the saved text removed, finding it again below proves that adding zero coins still
  // writes.
  PlayerPrefs::DeleteKey(engine.Get(), GameProgress::PROFILE_FILE);
  P().AddCoins(0);
  EXPECT_EQ(Saved(), ProfileSaveFormat::Write(P()));
  P().AddCoins(7);
  EXPECT_EQ(events.resources, (std::vector<int>{0, 0, 7}));
}

TEST_F(ProfileTest, SumsStopAtTheLimitsOfTheirType) {
  // The minimum is built by subtraction because the literal 2147483648 does not fit an int.
  constexpr int MAX = 2147483647, MIN = -2147483647 - 1;
  P().Coins = MAX - 5;
  // The plain sum would be 13 above the maximum, so it stops there and does not wrap to a negative
  // number of coins.
  P().LevelCompleted(18);
  EXPECT_EQ(P().Coins, MAX) << "a won level at the top keeps the top";
  P().AddCoins(1);
  EXPECT_EQ(P().Coins, MAX);
  P().Coins = 3;
  EXPECT_FALSE(P().TryToSpendCoins(MAX));
  // Taking away the lowest int means adding 2147483648 to the 3 coins, which also stops at the
  // maximum.
  EXPECT_TRUE(P().TryToSpendCoins(MIN)) << "a negative price pays the player";
  EXPECT_EQ(P().Coins, MAX);
  P().LevelIndex = MAX;
  P().NextLevel();
  EXPECT_EQ(P().LevelIndex, MAX);
  // The question looks at the next level index. From the highest int a wrapping sum would land on
  // MIN and find this entry, so false shows that it does not wrap.
  EXPECT_FALSE(P().AddWeaponUnlockCoins({{MIN, SpetialWeapon{}}}));
  // The special weapon counts down with every won level, lent or not, and stops at the bottom.
  P().GetSpecialWeapon().LevelsLeft = MIN + 1;
  // The first win reaches the minimum and the second must leave it there.
  P().LevelCompleted(0);
  P().LevelCompleted(0);
  EXPECT_EQ(P().GetSpecialWeapon().LevelsLeft, MIN);
}

TEST_F(ProfileTest, SpendingCoins) {
  struct Case {
    int coins, spend;
    bool spent;
    int left;
  };
  // The cases sit around the limit: a price equal to the coins is paid, one coin more is refused.
  // A price of 0 succeeds with an empty purse and still raises the event.
  for (const Case c : {Case{10, 10, true, 0}, Case{10, 11, false, 10}, Case{10, 3, true, 7}, Case{0, 0, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.coins) + " - " + std::to_string(c.spend));
    P().SetCount(c.coins);
    // Kept to show that a refused purchase leaves the saved text as it was.
    const std::string before = Saved();
    EventRecorder events(engine.Get());
    EXPECT_EQ(P().HasCoins(c.spend), c.spent);
    EXPECT_EQ(P().TryToSpendCoins(c.spend), c.spent);
    EXPECT_EQ(P().Coins, c.left);
    if (c.spent) {
      EXPECT_EQ(events.resources, std::vector<int>{c.left});
    } else {
      EXPECT_TRUE(events.resources.empty());
      EXPECT_EQ(Saved(), before);
    }
  }
}

TEST_F(ProfileTest, AdvertsWatchedForAWeapon) {
  struct Case {
    WeaponState initial;
    int ads;
    bool available;
    WeaponState after;
    int adsLeft;
  };
  // Each advert lowers AdsLeft by one, and the weapon becomes Available once the count is 0 or
  // less. From 3 it drops to 2 and the state stays; from 0 it goes on to -1.
  const Case cases[] = {
      {WeaponState::Locked, 1, true, WeaponState::Available, 0},
      {WeaponState::Unlocked, 1, true, WeaponState::Available, 0},
      {WeaponState::Unlocked, 3, false, WeaponState::Unlocked, 2},
      {WeaponState::Locked, 3, false, WeaponState::Locked, 2},
      {WeaponState::Available, 0, true, WeaponState::Available, -1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    // A new name for each case makes the profile create a new entry from this config's state and
    // advert count.
    WeaponConfig* config = catalogue.Weapon("W" + std::to_string(n++), c.initial, c.ads);
    EventRecorder events(engine.Get());
    EXPECT_EQ(P().AdWasWatchedForWeapon(*config), c.available);
    const Weapon* w = P().FindWeapon(config->Name());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->State, c.after);
    EXPECT_EQ(w->AdsLeft, c.adsLeft);
    // The event comes even when the state stays the same, since the advert count has changed.
    EXPECT_EQ(events.weaponStateUpdates, 1);
    EXPECT_EQ(Saved(), ProfileSaveFormat::Write(P()));
  }
}

TEST_F(ProfileTest, UnlockingWeapons) {
  WeaponConfig* free = catalogue.Weapon("Free", WeaponState::Locked, 0);
  WeaponConfig* paid = catalogue.Weapon("Paid", WeaponState::Locked, 4);
  WeaponConfig* gift = catalogue.Weapon("Gift", WeaponState::Locked, 4);
  EventRecorder events(engine.Get());
  // With no adverts to watch, unlocking goes straight to Available. "Paid" needs 4, so the same
  // call stops at Unlocked, while FullUnlockNewWeapon skips the adverts for "Gift".
  P().UnlockNewWeapon(*free);
  P().UnlockNewWeapon(*paid);
  P().FullUnlockNewWeapon(*gift);
  EXPECT_EQ(P().FindWeapon("Free")->State, WeaponState::Available);
  EXPECT_EQ(P().FindWeapon("Paid")->State, WeaponState::Unlocked);
  EXPECT_EQ(P().FindWeapon("Paid")->AdsLeft, 4);
  EXPECT_EQ(P().FindWeapon("Gift")->State, WeaponState::Available);
  EXPECT_EQ(events.weaponStateUpdates, 3);
  EXPECT_EQ(Saved(), ProfileSaveFormat::Write(P()));
}

TEST_F(ProfileTest, WeaponEntriesAreMetOnceAndFoundByExactName) {
  WeaponConfig* axe = catalogue.Weapon("Axe", WeaponState::Unlocked, 6);
  Weapon& created = P().GetOrCreateWeapon(*axe);
  EXPECT_EQ(created.Name, "Axe");
  EXPECT_EQ(created.State, WeaponState::Unlocked);
  EXPECT_EQ(created.AdsLeft, 6);
  // Written through the reference into the profile's own entry. The next call must find 2 there;
  // going back to 6 would mean the entry had been made anew from the config.
  created.AdsLeft = 2;
  EXPECT_EQ(P().GetOrCreateWeapon(*axe).AdsLeft, 2);
  EXPECT_EQ(P().Weapons.size(), 1u);
  // Creating an entry does not save by itself; it reaches storage with the next save.
  EXPECT_FALSE(PlayerPrefs::HasKey(engine.Get(), GameProgress::PROFILE_FILE));
  EXPECT_EQ(P().FindWeapon("axe"), nullptr);
  EXPECT_EQ(P().FindWeapon("Axe"), &P().Weapons[0]);
}

TEST_F(ProfileTest, LevelCompletedSavesCoinsAndCountsTheSpecialWeaponDownLater) {
  P().GetSpecialWeapon().GiveSpecialWeapon("Bazooka", 3);
  P().AddCoins(10);
  EventRecorder events(engine.Get());
  P().LevelCompleted(25);
  EXPECT_EQ(events.resources, std::vector<int>{35});
  EXPECT_EQ(P().GetSpecialWeapon().LevelsLeft, 2);
  Profile stored;
  std::string problem;
  ASSERT_TRUE(ProfileSaveFormat::Read(Saved(), stored, problem)) << problem;
  EXPECT_EQ(stored.Coins, 35);
  // The text was saved with the new coins before the countdown, so it still says 3 while memory
  // says 2. The NextLevel call below writes the lower count, so the two must be called in this
  // order.
  EXPECT_EQ(stored.SpecialWeapon->LevelsLeft, 3);

  P().NextLevel();
  Profile next;
  ASSERT_TRUE(ProfileSaveFormat::Read(Saved(), next, problem)) << problem;
  EXPECT_EQ(next.LevelIndex, 1);
  EXPECT_EQ(next.SpecialWeapon->LevelsLeft, 2);
}

TEST_F(ProfileTest, ActiveWeaponFallsBackToTheDefaultWeapon) {
  EXPECT_EQ(P().GetActiveWeapon(), GameDataManager::Instance(engine.Get())->GetDefaultWeapon()->Name());
  // Asking stores the fallback in the field as well, but without saving it.
  EXPECT_EQ(P().ActiveWeapon, P().GetActiveWeapon());
  EXPECT_FALSE(PlayerPrefs::HasKey(engine.Get(), GameProgress::PROFILE_FILE));

  EventRecorder events(engine.Get());
  P().SetActiveWeapon("Axe");
  EXPECT_EQ(events.activeWeapons, std::vector<std::string>{"Axe"});
  EXPECT_EQ(P().GetActiveWeapon(), "Axe");
  EXPECT_EQ(P().GetCurrentWeaponInHands(), "Axe");
  // A lent weapon goes before the chosen one in the player's hands. The choice itself is not
  // touched, so "Axe" is back once the loan is removed.
  P().GetSpecialWeapon().GiveSpecialWeapon("Minigun", 2);
  EXPECT_EQ(P().GetCurrentWeaponInHands(), "Minigun");
  P().GetSpecialWeapon().RemoveWeapon();
  EXPECT_EQ(P().GetCurrentWeaponInHands(), "Axe");
}

TEST_F(ProfileTest, ASaveNamingAnUnknownWeaponKeepsTheRestAndFallsBackToTheDefault) {
  std::string problem;
  // Reads directly into the engine's live profile. Unknown names pass here, because the text
  // format knows nothing of the catalogue; they are dealt with when the weapon is asked for.
  ASSERT_TRUE(ProfileSaveFormat::Read(R"({"Coins":40,"LevelIndex":6,"Weapons":[{"Name":"Axe","State":2,"AdsLeft":0}],)"
                                      R"("ActiveWeapon":"Halberd","SpecialWeapon":{"ActiveWeapon":"Flail","LevelsLeft":2,"LevelsTotal":3}})",
                                      P(), problem));
  const std::string fallback = GameDataManager::Instance(engine.Get())->GetDefaultWeapon()->Name();
  // This one question handles both names: the lent "Flail" first, then the chosen "Halberd"
  // beneath it. Each leaves its own line in the log.
  EXPECT_EQ(P().GetCurrentWeaponInHands(), fallback) << "the lent weapon is taken back, the chosen one replaced";
  EXPECT_TRUE(engine.Log().Contains("\"Halberd\", which the catalogue does not hold"));
  EXPECT_TRUE(engine.Log().Contains("\"Flail\", which the catalogue does not hold"));
  EXPECT_EQ(P().Coins, 40);
  EXPECT_EQ(P().LevelIndex, 6);
  EXPECT_EQ(P().FindWeapon("Axe")->State, WeaponState::Available);
}

TEST_F(ProfileTest, QuestionsThatChangeNothing) {
  WeaponConfig* bow = catalogue.Weapon("Bow");
  EventRecorder events(engine.Get());
  P().TryToUnlockWeaponWithProgress(bow);
  // The call only passes the config on in an event; the profile itself is not saved.
  EXPECT_EQ(events.unlockWithProgress, std::vector<WeaponConfig*>{bow});

  std::map<int, SpetialWeapon> levels;
  // The map is keyed by level index, so the row for level 4 goes under 3.
  levels[3] = SpetialWeapon{"Bow", 4, bow};
  // Index 2 looks one level ahead and finds key 3. Once the player is at 3 the search is for 4,
  // and the answer turns false.
  P().LevelIndex = 2;
  EXPECT_TRUE(P().AddWeaponUnlockCoins(levels));
  P().LevelIndex = 3;
  EXPECT_FALSE(P().AddWeaponUnlockCoins(levels));
  EXPECT_FALSE(PlayerPrefs::HasKey(engine.Get(), GameProgress::PROFILE_FILE));
}
