/*
 * Tests the rules of a store page without any window: which weapons it may open, which buttons it
 * offers and what a purchase or an advert does to the profile. A StorePage is made over the engine
 * and a page's configuration, and answers from the profile as it is at the moment of the call, so
 * tests change the level or the coins and simply ask again.
 */
#include "ui/store_page.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/random.h"
#include "progression/event_recorder.h"
#include "ui/store_fixture.h"

namespace {
class StorePageTest : public ::testing::Test, public StoreFixture {};
}  // namespace

TEST_F(StorePageTest, WeaponsWonByProgressAreBlockedUntilTheLevelAfterTheirs) {
  struct Case {
    int levelIndex;
    WeaponOpenOption bow, spear;
  };
  // A default option means the weapon is not blocked. A blocked one carries the index of the level
  // that gives it: the Bow, won on level 3, gives {false, 2}.
  const WeaponOpenOption open;
  // The levels sit on both sides of each limit: at index 2 the Bow's level is still being played
  // and it is blocked, at 3 it is open; the Spear changes between 9 and 10.
  const Case cases[] = {
      {0, {false, 2}, {false, 9}}, {2, {false, 2}, {false, 9}}, {3, open, {false, 9}},
      {9, open, {false, 9}},       {10, open, open},            {40, open, open},
  };
  for (const Case& c : cases) {
    P().LevelIndex = c.levelIndex;
    const std::vector<WeaponOpenOption> firstPage = StorePage(engine.Get(), first).OpenOptions();
    const std::vector<WeaponOpenOption> secondPage = StorePage(engine.Get(), second).OpenOptions();
    EXPECT_EQ(firstPage, (std::vector<WeaponOpenOption>{open, open, open, c.bow})) << "level index " << c.levelIndex;
    EXPECT_EQ(secondPage, (std::vector<WeaponOpenOption>{open, c.spear})) << "level index " << c.levelIndex;
  }
}

TEST_F(StorePageTest, OffersFollowThePageAndTheSelectedWeapon) {
  using Offers = StorePage::Offers;
  struct Case {
    bool forAd;
    int price, earn;
    // In order: a random weapon for an advert, a random weapon for coins, coins for an advert,
    // nothing to offer, and one more advert for the selected weapon. The fourth is true only when
    // the page offers none of the others; a price of 0 or less means no sale for coins.
    Offers offers;
  };
  const Case cases[] = {
      {true, 250, 100, {true, true, true, false, false}},
      {false, 0, 0, {false, false, false, true, false}},
      {false, -5, 0, {false, false, false, true, false}},
      {true, 0, 0, {true, false, false, false, false}},
      {false, 0, 50, {false, false, true, false, false}},
  };
  for (const Case& c : cases) {
    // The Knife and the Axe are both locked and not blocked, so there is something to open and the
    // settings alone decide the offers.
    StorePage page(engine.Get(), Page({knife, axe}, c.forAd, c.price, c.earn));
    page.SetSelectedWeapon("Pistol");
    EXPECT_EQ(page.CurrentOffers(), c.offers) << c.forAd << " " << c.price << " " << c.earn;
  }

  // A weapon that waits for adverts, selected on its page: only the one-more-advert button there.
  P().UnlockNewWeapon(*rifle);
  ASSERT_EQ(StateOf(rifle), WeaponState::Unlocked);
  StorePage own(engine.Get(), second), other(engine.Get(), first);
  own.SetSelectedWeapon("Rifle");
  other.SetSelectedWeapon("Rifle");
  EXPECT_EQ(own.CurrentOffers(), (Offers{false, false, false, false, true}));
  EXPECT_EQ(other.CurrentOffers(), (Offers{true, true, true, false, false})) << "other pages keep their offers";
  own.SetSelectedWeapon("Spear");
  EXPECT_FALSE(own.CurrentOffers().unlockSelectedForAd) << "a Locked selection has no advert to watch";
}

// Of the first page's four weapons the Pistol is already owned and the Bow is blocked, which
// leaves two to draw. Two rounds therefore open both in either order, taking 1000 coins to 750 and
// then 500.
TEST_F(StorePageTest, RandomUnlockForCoinsOpensOnlyLockedOpenWeaponsAndChargesOnce) {
  StorePage page(engine.Get(), first);
  P().LevelIndex = 0;  // the Bow is still blocked
  P().SetCount(1000);
  EventRecorder events(engine.Get());
  std::set<std::string> opened;
  for (int round = 0; round < 2; ++round) {
    const int coins = P().Coins;
    ASSERT_TRUE(page.CurrentOffers().unlockForCoins);
    const WeaponConfig* w = page.UnlockRandomConfirmed(true);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w == knife || w == axe) << w->Name() << " was not a candidate";
    // The set refuses a name it already holds, which catches a weapon drawn in both rounds.
    EXPECT_TRUE(opened.insert(w->Name()).second) << "opened twice: " << w->Name();
    EXPECT_EQ(P().Coins, coins - 250) << "the price is taken once";
  }
  EXPECT_EQ(StateOf(knife), WeaponState::Unlocked) << "the Knife still wants 3 adverts";
  EXPECT_EQ(StateOf(axe), WeaponState::Available) << "the Axe wants none";
  EXPECT_EQ(StateOf(bow), WeaponState::Locked) << "blocked weapons are never drawn";
  EXPECT_EQ(events.resources, (std::vector<int>{750, 500}));

  const int coins = P().Coins;
  // The 500 coins left would pay the price of 250 twice, so it is the lack of candidates that
  // stops both calls.
  EXPECT_EQ(page.UnlockRandomConfirmed(true), nullptr);
  EXPECT_EQ(page.UnlockRandomConfirmed(false), nullptr);
  EXPECT_EQ(P().Coins, coins) << "nothing left to open: nothing spent";
  const StorePage::Offers offers = page.CurrentOffers();
  EXPECT_FALSE(offers.unlockForCoins) << "the buttons go once nothing is left to open";
  EXPECT_FALSE(offers.unlockForAd);
  EXPECT_TRUE(offers.earnCoins);

  P().LevelIndex = 3;  // the level after the Bow's: it may be bought now
  EXPECT_EQ(page.RandomUnlockCandidates(), std::vector<WeaponConfig*>{bow});
}

// The price is 500: 499 coins fall one short, an advert's 100 make 599, and the purchase leaves
// 99.
TEST_F(StorePageTest, TooFewCoinsSpendNothingUntilAnAdvertEarnsThem) {
  StorePage page(engine.Get(), second);
  P().SetCount(499);
  EXPECT_TRUE(page.CurrentOffers().unlockForCoins) << "shown, but not to be paid";
  EXPECT_FALSE(page.CanPayRandomUnlock());
  // The call checks the coins itself and doesn't rely on the button being out of reach.
  EXPECT_EQ(page.UnlockRandomConfirmed(true), nullptr);
  EXPECT_EQ(P().Coins, 499);
  EXPECT_EQ(StateOf(rifle), WeaponState::Locked);

  page.EarnCoinsWatched();
  EXPECT_EQ(P().Coins, 599);
  EXPECT_TRUE(page.CanPayRandomUnlock());
  EXPECT_EQ(page.WatchAdCoinsRewardText(), "+100");
  EXPECT_EQ(page.UnlockPriceText(), "500");
  EXPECT_EQ(page.UnlockRandomConfirmed(true), rifle) << "the Spear is blocked until level index 10";
  EXPECT_EQ(P().Coins, 99);
}

TEST_F(StorePageTest, OneMoreAdvertCountsDownToAvailableAndEquips) {
  P().UnlockNewWeapon(*knife);
  StorePage page(engine.Get(), first);
  page.SetSelectedWeapon("Knife");
  EventRecorder events(engine.Get());
  // The Knife starts with 3 adverts owed: two calls leave 2 and then 1 and return false, and the
  // third returns true.
  for (int left = 2; left >= 1; --left) {
    EXPECT_FALSE(page.UnlockSelectedWatched());
    EXPECT_EQ(P().FindWeapon("Knife")->AdsLeft, left);
    EXPECT_EQ(StateOf(knife), WeaponState::Unlocked);
  }
  EXPECT_TRUE(events.activeWeapons.empty()) << "not equipped while adverts are owed";
  EXPECT_TRUE(page.UnlockSelectedWatched());
  EXPECT_EQ(StateOf(knife), WeaponState::Available);
  // Exactly one entry: the weapon is equipped once, by the advert that makes it available.
  EXPECT_EQ(events.activeWeapons, std::vector<std::string>{"Knife"});
  EXPECT_EQ(P().GetActiveWeapon(), "Knife");
}
