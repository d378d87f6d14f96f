// The store's tiles, pages and tabs, built in code over the store fixture.
#include <gtest/gtest.h>

#include "progression/event_recorder.h"
#include "ui/store_views_fixture.h"
#include "ui/tab_controller.h"

namespace {
class StoreViewsTest : public ::testing::Test, public StoreViewsFixture {};
}  // namespace

TEST_F(StoreViewsTest, ABlockedTileShowsItsLevelAndTakesNoClickWhateverTheWeaponsState) {
  // Level indices start at zero: index 4 is level 5, short of the Spear's index 9, which the tile
  // shows as LVL10.
  P().LevelIndex = 4;
  StoreContentView& page = PageView(second);  // the Spear is won on level 10 (index 9)
  StoreWeaponView& spear = Tile(page, this->spear);
  page.WeaponsSetActive();
  engine.Advance(0.5f);
  // The level block outranks the weapon's state, so the tile must look and behave the same in the
  // three states.
  for (WeaponState state : {WeaponState::Locked, WeaponState::Unlocked, WeaponState::Available}) {
    // Writing the field bypasses the profile's unlock methods, so the update is announced by hand
    // on the next line.
    P().GetOrCreateWeapon(*this->spear).State = state;
    P().WeaponWasUpdated();
    EXPECT_TRUE(Shown(spear.unlockItem));
    EXPECT_EQ(spear.unlockText->text, "LVL10");
    EXPECT_FALSE(spear.GetSceneObject().GetComponent<Button>()->IsInteractable());
    EXPECT_FALSE(Shown(spear._adMarker)) << "no advert marker on a blocked tile";
    // A new recorder for each pass holds only what this click caused.
    EventRecorder events(engine.Get());
    Click(spear);
    EXPECT_TRUE(events.activeWeapons.empty());
  }
  P().LevelIndex = 10;
  page.GetSceneObject().SetActive(false);
  page.GetSceneObject().SetActive(true);  // the page is shown again: level progress unblocks it
  EXPECT_FALSE(Shown(spear.unlockItem));
  EXPECT_TRUE(spear.GetSceneObject().GetComponent<Button>()->IsInteractable());
}

TEST_F(StoreViewsTest, AdvertsCountUpOnTheTileUntilTheWeaponIsAvailableAndEquipped) {
  WatchAdverts();
  StoreContentView& page = PageView(first);
  page.WeaponsSetActive();
  // Tiles come up one after another, so time has to pass before one is clicked or checked.
  engine.Advance(1);
  StoreWeaponView& knife = Tile(page, this->knife);
  EventRecorder events(engine.Get());
  Click(knife);
  EXPECT_TRUE(events.activeWeapons.empty()) << "a Locked tile does nothing";
  EXPECT_EQ(StateOf(this->knife), WeaponState::Locked);

  // Locked becomes Unlocked here, the state in which adverts are counted, starting from 0/3.
  knife.Unlock();
  ASSERT_EQ(StateOf(this->knife), WeaponState::Unlocked);
  EXPECT_TRUE(Shown(knife._adMarker));
  EXPECT_EQ(knife._adCount->text, "0/3");
  Click(knife);  // picked for adverts
  EXPECT_TRUE(Shown(page._unlockSelectedForAd));
  EXPECT_FALSE(Shown(page._unlockForCoinsButton));
  EXPECT_TRUE(Shown(knife._selected)) << "the selection marker follows the pick";
  // Two of the three adverts leave the weapon Unlocked. The third is watched after the loop
  // because it makes the weapon Available and removes the marker with its count.
  for (const char* count : {"1/3", "2/3"}) {
    WatchFor(*page._unlockSelectedForAd.Get());
    EXPECT_EQ(knife._adCount->text, count);
  }
  WatchFor(*page._unlockSelectedForAd.Get());
  EXPECT_EQ(StateOf(this->knife), WeaponState::Available);
  EXPECT_FALSE(Shown(knife._adMarker));
  EXPECT_EQ(P().GetActiveWeapon(), "Knife") << "the last advert equips it";
  // The pick had swapped the coin button for the single-advert button. With the weapon equipped
  // the pick is over and the two swap back.
  EXPECT_FALSE(Shown(page._unlockSelectedForAd));
  EXPECT_TRUE(Shown(page._unlockForCoinsButton));
}

TEST_F(StoreViewsTest, PicksAndEquipsMoveTheMarkerOnEveryPageAndOnlyThePickedPageOffersOneMoreAdvert) {
  // The two calls leave different states: a click on the rifle picks it for adverts, while a click
  // on the axe equips it.
  P().UnlockNewWeapon(*rifle);
  P().FullUnlockNewWeapon(*axe);
  StoreContentView& one = PageView(first);
  StoreContentView& two = PageView(second);
  for (StoreContentView* p : {&one, &two}) p->WeaponsSetActive();
  engine.Advance(1);
  Click(Tile(two, rifle));
  EXPECT_TRUE(Shown(two._unlockSelectedForAd));
  EXPECT_FALSE(Shown(two._earnCoinsButton));
  EXPECT_FALSE(Shown(one._unlockSelectedForAd));
  EXPECT_TRUE(Shown(one._earnCoinsButton)) << "the other page keeps its offers";
  EXPECT_TRUE(Shown(Tile(two, rifle)._selected));
  // The marker belongs to one tile across both pages, so a pick on the second page leaves the
  // pistol on the first unmarked.
  EXPECT_FALSE(Shown(Tile(one, pistol)._selected));

  // Equipping on one page also has to cancel the pick made on the other, which takes that page's
  // advert button away.
  Click(Tile(one, axe));  // equips
  EXPECT_EQ(P().GetActiveWeapon(), "Axe");
  EXPECT_TRUE(Shown(Tile(one, axe)._selected));
  EXPECT_FALSE(Shown(Tile(two, rifle)._selected)) << "on every page at once";
  EXPECT_FALSE(Shown(two._unlockSelectedForAd));
}

TEST_F(StoreViewsTest, OffersAndPricesOnThePage) {
  // A page with nothing to offer shows the text in place of its four buttons.
  StoreContentView& none = PageView(Page({knife}, false, 0, 0));
  EXPECT_TRUE(Shown(none._noButtonsText));
  for (auto* b : {&none._unlockForAdButton, &none._unlockForCoinsButton, &none._earnCoinsButton, &none._unlockSelectedForAd})
    EXPECT_FALSE(Shown(*b));

  WatchAdverts();
  // One coin short of the price of 500: the button stays visible but cannot be pressed.
  P().SetCount(499);
  StoreContentView& page = PageView(second);
  EXPECT_EQ(page._unlockPrice->text, "500");
  EXPECT_EQ(page._watchAdCoinsReward->text, "+100");
  EXPECT_TRUE(Shown(page._unlockForCoinsButton));
  EXPECT_FALSE(page._unlockForCoinsButton->IsInteractable());
  Click(*page._unlockForCoinsButton.Get());
  EXPECT_EQ(P().Coins, 499) << "too few coins: nothing spent";
  // The reward of 100 lifts 499 to 599, enough for the price, and the purchase then leaves 599 -
  // 500 = 99.
  WatchFor(*page._earnCoinsButton.Get());
  EXPECT_EQ(P().Coins, 599);
  EXPECT_TRUE(page._unlockForCoinsButton->IsInteractable());
  Click(*page._unlockForCoinsButton.Get());
  EXPECT_EQ(P().Coins, 99);
  // The result is certain although the page also holds the Spear: that one is blocked by level, so
  // only the rifle can open.
  EXPECT_EQ(StateOf(rifle), WeaponState::Unlocked);
  EXPECT_FALSE(Shown(page._unlockForCoinsButton)) << "the Spear is blocked: nothing left to open";

  // The random unlock for an advert opens one of the page's weapons and costs no coins.
  StoreContentView& basic = PageView(first);
  ASSERT_TRUE(Shown(basic._unlockForAdButton));
  WatchFor(*basic._unlockForAdButton.Get());
  EXPECT_EQ(P().Coins, 99);
  // The draw may fall on either weapon, so both outcomes pass: the knife ends Unlocked, the axe
  // Available.
  EXPECT_TRUE(StateOf(knife) == WeaponState::Unlocked || StateOf(axe) == WeaponState::Available) << "one of them opened";
  EXPECT_EQ(StateOf(bow), WeaponState::Locked) << "blocked weapons are never drawn";
}

TEST_F(StoreViewsTest, TabsShowOnePageAndRunItsTilesInOneByOne) {
  SceneObject* holder = Widget("Tabs", &canvas->GetTransform());
  auto* tabs = holder->AddComponent<TabController>();
  StoreContentView& one = PageView(first);
  StoreContentView& two = PageView(second);
  Button* b1 = Widget("Tab1", &holder->GetTransform(), true)->GetComponent<Button>();
  Button* b2 = Widget("Tab2", &holder->GetTransform(), true)->GetComponent<Button>();
  // Tabs are numbered in the order they are added, so b1 gets index 0 and b2 index 1.
  tabs->AddNewTab(b1, &one.GetSceneObject());
  tabs->AddNewTab(b2, &two.GetSceneObject());
  tabs->SelectTabAtIndex(0);
  engine.Step();
  EXPECT_TRUE(one.GetSceneObject().ActiveSelf());
  EXPECT_FALSE(two.GetSceneObject().ActiveSelf());
  EXPECT_FALSE(b1->IsInteractable()) << "the selected tab cannot be pressed again";
  EXPECT_EQ(tabs->SelectedIndex(), 0);

  // Leaving the first tab and coming back makes its tiles run in afresh, which is what the counts
  // below measure.
  b2->Click();
  EXPECT_FALSE(one.GetSceneObject().ActiveSelf());
  EXPECT_EQ(tabs->SelectedIndex(), 1);
  b1->Click();
  // Page 1's tiles appear again, 0.1 s apart.
  auto shown = [&] {
    int n = 0;
    // Reads the tile's own flag, which adds 0 or 1, so the count does not depend on the parents.
    for (const auto& t : one.Tiles()) n += t->GetSceneObject().ActiveSelf();
    return n;
  };
  EXPECT_EQ(shown(), 1) << "the first tile at once";
  engine.Advance(0.11f);
  EXPECT_EQ(shown(), 2);
  // 0.11 s brought the second tile. Another 0.21 s makes 0.32 s in total, past the marks at 0.2
  // and 0.3, so four are up.
  engine.Advance(0.21f);
  EXPECT_EQ(shown(), 4);

  // With two tabs the valid indices are 0 and 1, so 2 is the first one past the end.
  tabs->SelectTabAtIndex(2);
  EXPECT_TRUE(engine.Log().Contains("SelectTabAtIndex: index out of range"));
  EXPECT_EQ(tabs->SelectedIndex(), 0) << "nothing changed";
  auto* empty = Widget("NoTabs", &canvas->GetTransform())->AddComponent<TabController>();
  // Emptied so that the message found below cannot be the one logged by the other controller.
  // Without tabs, even index 0 is out of range.
  engine.Log().Clear();
  empty->SelectTabAtIndex(0);
  EXPECT_TRUE(engine.Log().Contains("SelectTabAtIndex: index out of range"));
}
