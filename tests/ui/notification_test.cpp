/*
 * Checks the marks that tell a player some weapon waits for adverts, over the store that
 * StoreFixture makes in code. Unlocking weapons and counting adverts through the profile drives
 * them: a handler answers from the profile's state, and the badge or callback follows within that
 * same call.
 */
#include "ui/notification.h"

#include <gtest/gtest.h>

#include "ui/store_fixture.h"

namespace {
class NotificationTest : public ::testing::Test, public StoreFixture {};
}  // namespace

TEST_F(NotificationTest, APageBadgeShowsWhileAWeaponOfItsPageWaitsForAdverts) {
  P().UnlockNewWeapon(*knife);  // waits for 3 adverts
  // One handler is copied for each page, so that each badge answers for its own page's weapons;
  // the unique_ptrs keep the copies while the badges use them.
  NotificationStorePageHandler shared;
  std::unique_ptr<NotificationStorePageHandler> firstHandler = shared.CopyFor(first);
  std::unique_ptr<NotificationStorePageHandler> secondHandler = shared.CopyFor(second);
  SceneObject* firstBadge = SceneObject::Create(engine.Get(), "FirstBadge");
  SceneObject* secondBadge = SceneObject::Create(engine.Get(), "SecondBadge");
  firstBadge->AddComponent<Notification>()->NotificationHandler = firstHandler.get();
  secondBadge->AddComponent<Notification>()->NotificationHandler = secondHandler.get();
  // The first answer needs this frame, in which the badges start. Later ones need none, and reach
  // the second badge although it is hidden by then.
  engine.Step();
  EXPECT_TRUE(firstBadge->ActiveSelf()) << "shown at start: the Knife waits for adverts";
  EXPECT_FALSE(secondBadge->ActiveSelf()) << "the Knife is not on the second page";

  P().UnlockNewWeapon(*rifle);
  EXPECT_TRUE(secondBadge->ActiveSelf());
  for (int i = 0; i < 3; ++i) P().AdWasWatchedForWeapon(*knife);
  EXPECT_FALSE(firstBadge->ActiveSelf()) << "the last advert for the only waiting weapon hides it";
  EXPECT_TRUE(secondBadge->ActiveSelf());
}

TEST_F(NotificationTest, AStoreHandlerReportsOnlyChangedAnswers) {
  NotificationStoreHandler handler;
  std::vector<bool> reports;
  handler.Init([&](bool visible) { reports.push_back(visible); });
  EXPECT_EQ(reports, std::vector<bool>{false}) << "the current answer at once";
  P().UnlockNewWeapon(*knife);
  P().UnlockNewWeapon(*rifle);
  P().AdWasWatchedForWeapon(*knife);
  P().UnlockNewWeapon(*axe);  // Available at once: nothing changes
  EXPECT_EQ(reports, (std::vector<bool>{false, true})) << "updates that keep the answer call nothing";

  std::vector<bool> later;
  handler.Init([&](bool visible) { later.push_back(visible); });
  // The Rifle still waits after the first call, so the answer stays true and nothing is reported;
  // only the second call turns it to false.
  P().FullUnlockNewWeapon(*knife);
  P().FullUnlockNewWeapon(*rifle);
  EXPECT_EQ(later, (std::vector<bool>{true, false})) << "a later Init replaces the callback";
  EXPECT_EQ(reports.size(), 2u);
}
