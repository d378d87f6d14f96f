// The game's windows over the shipped levels, driven by taps.
#include "ui/game_fixture.h"

#include <algorithm>
#include <set>

#include "core/constants.h"
#include "flow/game_controller.h"
#include "flow/game_logic_helper.h"
#include "platform/time.h"
#include "platform/ads/test_ad_network.h"
#include "platform/ui/canvas_group.h"
#include "progression/game_data_manager.h"
#include "progression/game_progress.h"
#include "services/ads_manager.h"
#include "platform/render/camera.h"
#include "platform/render/scene_renderer.h"
#include "simulation/look_at_enemies_system.h"
#include "simulation/player_converter.h"
#include "simulation/entity_manager.h"
#include "simulation/enemy_info.h"
#include "simulation/human_converter.h"
#include "ui/button_size_effect.h"
#include "ui/resources_view.h"
#include "ui/window_lose.h"
#include "ui/window_main.h"
#include "ui/window_victory.h"

namespace {
class WindowsTest : public GameFixture {};
// A slow machine: ten frames a second.
class SlowWindowsTest : public GameFixture {
 protected:
  // Frames last a tenth of a second here, so a sequence that moved by a fixed step per frame would
  // show itself by taking far too long.
  SlowWindowsTest() : GameFixture(10) {}
};

// Real seconds from a win to the victory window's Next button, reward windows closed at once.
double SecondsToNext(TestEngine& engine, GUIManager& gui) {
  // The enemy total is announced before the win, because the victory window works out its coins
  // from it.
  GlobalEvents::Of(engine.Get()).OnTotalEnemiesWereCalculated.Raise(6);
  GlobalEvents::Of(engine.Get()).OnLevelFinished.Raise();
  // The cast is unchecked, so the window registered for Victory has to be a WindowVictory.
  auto& victory = *static_cast<WindowVictory*>(gui.GetWindow(WinType::Victory));
  const double start = Time::RealtimeSinceStartup(engine.Get());
  // The frame limit ends the loop even if Next does not appear. The long time returned then fails
  // the caller's upper bound.
  for (int frame = 0; frame < 2000 && !victory._nextButton->GetSceneObject().ActiveInHierarchy(); ++frame) {
    // The sequence stands still while another window covers the victory, so a cover would
    // otherwise add to the time measured.
    if (gui.TopWindow() != &victory) gui.CloseLastWindow();
    engine.Step();
  }
  return Time::RealtimeSinceStartup(engine.Get()) - start;
}

int g_started = 0;
// A plain function with a global counter, since the event takes its handler as a template
// argument.
void CountStart() { ++g_started; }
// The real time of the first level start it hears.
struct LevelStartTime {
  Engine* engine;
  // -1 means that no start has been heard yet. Note writes only while it is negative, so later
  // starts do not replace the first time.
  double at = -1;
  void Note() {
    if (at < 0) at = Time::RealtimeSinceStartup(*engine);
  }
};
}  // namespace

TEST_F(WindowsTest, TheLevelWaitsPausedOnTheMainScreenUntilTheTargetIsTapped) {
  auto& main = Window<WindowMain>(WinType::Main);
  EXPECT_EQ(Gui().OpenedWindows().size(), 1u);
  EXPECT_EQ(Gui().TopWindow(), &main);
  EXPECT_EQ(main._currentLevel->text, "LEVEL 1");
  // Visible takes a component while this field holds a scene object, so a component is fetched
  // from it. An unset handle is passed on as null.
  EXPECT_FALSE(Visible(main._currentProgressGO.Get() ? main._currentProgressGO->GetComponent<Component>() : nullptr));
  std::vector<Vector3> before;
  for (const auto& h : EntityManager::Enemies(engine.Get()))
    if (EnemyConverter* e = h.Get()) before.push_back(e->GetTransform().Position());
  // Without this, two empty lists would compare equal and the check for movement would prove
  // nothing.
  ASSERT_FALSE(before.empty());
  engine.Advance(5);
  EXPECT_TRUE(GlobalEvents::Of(engine.Get()).IsPaused()) << "no input: the level stays paused";
  std::vector<Vector3> after;
  for (const auto& h : EntityManager::Enemies(engine.Get()))
    if (EnemyConverter* e = h.Get()) after.push_back(e->GetTransform().Position());
  // The positions are compared exactly, so even a small drift during the five seconds fails.
  EXPECT_EQ(after, before) << "no character moves";
  // The counter outlives a test, so it is reset here. Subscribing just around the tap means that
  // only starts caused by the tap are counted.
  g_started = 0;
  GlobalEvents::Of(engine.Get()).OnTargetClickedAndLevelStarted.Subscribe<&CountStart>();
  Tap(main._targetButton.Get());
  GlobalEvents::Of(engine.Get()).OnTargetClickedAndLevelStarted.Unsubscribe<&CountStart>();
  EXPECT_FALSE(GlobalEvents::Of(engine.Get()).IsPaused());
  EXPECT_EQ(g_started, 1);
  EXPECT_FALSE(Visible(main._targetButton.Get()));
  EXPECT_FALSE(Visible(main._storeButton.Get()));
  EXPECT_TRUE(main._currentProgressGO->ActiveInHierarchy()) << "the kill bar takes the buttons' place";
}

TEST_F(WindowsTest, TheKillBarFillsByQuartersAndAnUncountedKillShowsItFull) {
  auto& main = Window<WindowMain>(WinType::Main);
  // With a total of 4, one kill adds 1/4, so the bar reads 0.25, 0.5, 0.75 and 1.
  GlobalEvents::Of(engine.Get()).OnTotalEnemiesWereCalculated.Raise(4);
  for (float expected : {0.25f, 0.5f, 0.75f, 1.0f}) {
    // The event carries no enemy here, so its listeners have to cope with null.
    GlobalEvents::Of(engine.Get()).OnEnemyWasKilled.Raise(nullptr);
    EXPECT_FLOAT_EQ(main._currentProgress->FillAmount(), expected);
  }
  // With a total of zero there is no fraction to work out, and the bar must show full after a
  // kill.
  GlobalEvents::Of(engine.Get()).OnTotalEnemiesWereCalculated.Raise(0);
  GlobalEvents::Of(engine.Get()).OnEnemyWasKilled.Raise(nullptr);
  EXPECT_FLOAT_EQ(main._currentProgress->FillAmount(), 1.0f);
}

TEST_F(WindowsTest, TheSpecialWeaponSlotShowsWhatIsLentAndHowLong) {
  auto& main = Window<WindowMain>(WinType::Main);
  EXPECT_FALSE(main._specialWeaponSlot->GetSceneObject().ActiveSelf()) << "nothing lent: no slot";
  // A reference into the live profile. Its fields are written directly below, so the window is
  // told to refresh by hand.
  SpecialWeaponInfo& special = GameProgress::Profile(engine.Get())->GetSpecialWeapon();
  const WeaponConfig* weapon = GameDataManager::Instance(engine.Get())->GetWeaponConfigByName("Axe");
  ASSERT_NE(weapon, nullptr);
  special.ActiveWeapon = "Axe";
  special.LevelsLeft = 2;
  special.LevelsTotal = 3;
  main.UpdateSpecialWeapon();
  EXPECT_TRUE(main._specialWeaponSlot->GetSceneObject().ActiveSelf());
  // The text is built from LevelsLeft and LevelsTotal, here 2 and 3.
  EXPECT_EQ(main._specialWeaponCounter->text, "Left 2/3");
  ASSERT_NE(main._specialWeaponSlot->_weaponImage->texture, nullptr);
  EXPECT_EQ(main._specialWeaponSlot->_weaponImage->texture->Name(), weapon->GetSprite(false));
  // Takes the lent weapon out of the profile again, so nothing stays lent when the test ends.
  special.ActiveWeapon.clear();
}

TEST_F(WindowsTest, TheTargetFollowsTheLookAtPointOnlyWhileShown) {
  auto& main = Window<WindowMain>(WinType::Main);
  auto* rect = main._targetButton->GetComponent<RectTransform>();
  // A battle gives the aiming system a point to look at.
  Tap(main._targetButton.Get());
  ASSERT_TRUE(StepUntil([&] { return PlayerConverter::Instance(engine.Get()) && PlayerConverter::Instance(engine.Get())->InBattle; }, 30));
  engine.Step();
  // The battle has hidden the target, so the game is paused and the buttons are shown again by
  // hand to bring it back.
  GlobalEvents::Of(engine.Get()).SetGamePaused(true);
  main.SetButtonsVisible(true);
  // A position set on purpose as a probe: if the target is following, the next frame overwrites
  // it, and if not, it stays at (1, 2).
  rect->SetAnchoredPosition({1, 2});
  engine.Step();
  const Vector3 look = Camera::Main(engine.Get())->WorldToScreenPoint(LookAtEnemiesSystem::GetLastLookAt(engine.Get()));
  // Only x and y of the projected point are compared, to within half a pixel. The depth is
  // dropped.
  EXPECT_NEAR(glm::distance(rect->ScreenCenter(), Vector2(look)), 0, 0.5f) << "shown, it floats over the look-at point";
  // The buttons are still switched on here and only the store covers them, so this tests being
  // covered apart from being hidden.
  Gui().ShowWindow(WinType::Store, WinOpenBeh::None);
  rect->SetAnchoredPosition({1, 2});
  engine.Step(5);
  EXPECT_EQ(rect->AnchoredPosition(), Vector2(1, 2)) << "covered by the store, it stays";
  Gui().CloseLastWindow();
  // Now the main window is on top again but its buttons are off, the other reason for the target
  // to stand still.
  main.SetButtonsVisible(false);
  rect->SetAnchoredPosition({1, 2});
  engine.Step(5);
  EXPECT_EQ(rect->AnchoredPosition(), Vector2(1, 2)) << "hidden in battle, it stays";
}

TEST_F(WindowsTest, ThePreviewRigDrawsOnlyWhileTheStoreOrTheNewWeaponWindowShowsItsPicture) {
  const std::unique_ptr<SceneRenderer> renderer = SceneRenderer::CreateHeadless(engine.Get());
  // The count comes from the renderer, so there is nothing to check without a driver.
  if (!renderer) GTEST_SKIP() << "no GPU driver for offscreen rendering";
  engine.Step();
  EXPECT_EQ(renderer->CamerasDrawn(), 1) << "the main screen: the level's camera only";
  // The count must go from 1 to 2 and back to 1 for both windows, so a rig left running by the
  // first would be noticed before the second opens.
  for (WinType type : {WinType::Store, WinType::NewWeapon}) {
    Gui().ShowWindow(type, WinOpenBeh::None);
    // A frame has to be drawn after each change of windows before the count can reflect it.
    engine.Step();
    EXPECT_EQ(renderer->CamerasDrawn(), 2) << "window " << int(type) << " shows the turning weapon";
    Gui().CloseLastWindow();
    engine.Step();
    EXPECT_EQ(renderer->CamerasDrawn(), 1) << "window " << int(type) << " closed";
  }
}

TEST_F(WindowsTest, VictoryCountsSixEnemiesTimesFiveCoinsUpToThirtyWithCoinsFlyingThenNextGoesOn) {
  // Set here so that the sum is 6 * 5 = 30 whatever the shipped data says.
  GameDataManager::Instance(engine.Get())->GoldPerEnemy = 5;
  GlobalEvents::Of(engine.Get()).OnTotalEnemiesWereCalculated.Raise(6);
  GlobalEvents::Of(engine.Get()).OnLevelFinished.Raise();
  auto& victory = Window<WindowVictory>(WinType::Victory);
  EXPECT_EQ(Gui().TopWindow(), &victory);
  EXPECT_TRUE(GlobalEvents::Of(engine.Get()).IsPaused());
  EXPECT_EQ(victory._header->text, "LEVEL 1 COMPLETED");
  EXPECT_EQ(victory._killsText->text, "x6");
  // The text starts with a sign, as in "+30", so the first character is cut off before the number
  // is read. This first value is taken before any frame is stepped.
  std::vector<int> gold{std::stoi(victory._goldText->text.substr(1))};
  std::set<std::string> percents;
  int mostInFlight = 0;
  ASSERT_TRUE(StepUntil([&] {
    // Reward windows opened over it are closed as a player would.
    if (Gui().TopWindow() != &victory) Gui().CloseLastWindow();
    const int now = std::stoi(victory._goldText->text.substr(1));
    // Only changes are kept, so the size of the list tells how many different values were shown.
    if (now != gold.back()) gold.push_back(now);
    // Sampled at each check because the coins have all landed by the time Next appears. A reading
    // taken at the end would give 0.
    mostInFlight = std::max(mostInFlight, victory._coinFlight->InFlight());
    percents.insert(victory.textProgress->text);
    return Visible(victory._nextButton.Get());
  }, 20));
  EXPECT_EQ(gold.front(), 0);
  EXPECT_EQ(gold.back(), 30);
  EXPECT_TRUE(std::is_sorted(gold.begin(), gold.end())) << "it only counts up";
  EXPECT_GT(gold.size(), 10u) << "one value after another, not a jump";
  EXPECT_EQ(victory.GoldReceived(), 30);
  EXPECT_GT(mostInFlight, 1) << "coins fly into the counter";
  EXPECT_EQ(victory._coinFlight->InFlight(), 0);
  EXPECT_EQ(victory._coinFlight->Landed(), victory._coinFlight->count) << "and every one lands";
  const float progress = GameDataManager::Instance(engine.Get())->GetLevelNewWeaponProgress(0);
  // The small addition keeps float rounding from losing a percent: a product of 28.99999 becomes
  // 29.00009 and is floored to 29, not 28.
  const int lastPercent = int(std::floor(progress * 100 + 1e-4f));
  EXPECT_EQ(victory.textProgress->text, std::to_string(lastPercent) + "%");
  // The bar matches the whole percent in the text, not the exact progress: 29% goes with a fill of
  // 0.29.
  EXPECT_NEAR(victory._weaponProgress->FillAmount(), lastPercent / 100.0f, 1e-4);
  Tap(victory._nextButton.Get());
  // Checked before the next step, while the old level's window is still there to look at.
  for (const auto& e : victory.appearanceElements) EXPECT_FALSE(e->ActiveSelf()) << "Next hides every element";
  engine.Step();
  EXPECT_EQ(engine.Get().GetSceneManager().ActiveScenePath(), "scenes/Level2");
  // The index counts from zero, so 1 stands for the second level, in line with the scene just
  // loaded.
  EXPECT_EQ(GameProgress::Profile(engine.Get())->LevelIndex, 1);
}

TEST_F(WindowsTest, ATapSkipsTheVictorysCountingToItsEnd) {
  GlobalEvents::Of(engine.Get()).OnTotalEnemiesWereCalculated.Raise(6);
  GlobalEvents::Of(engine.Get()).OnLevelFinished.Raise();
  auto& victory = Window<WindowVictory>(WinType::Victory);
  // A few frames let the sequence get under way. Any reward window is then closed, since it would
  // cover the victory and take the tap.
  engine.Step(3);
  while (Gui().TopWindow() != &victory) Gui().CloseLastWindow();
  // The sequence must still be running with Next hidden, or the tap would have nothing to skip.
  ASSERT_TRUE(victory.SequenceRunning());
  ASSERT_FALSE(Visible(victory._nextButton.Get()));
  // Anywhere on the window but its buttons: on the level line.
  Input::QueueTap(engine.Get(), victory._header->GetComponent<RectTransform>()->ScreenCenter());
  // The tap is only queued, so frames have to pass before it is handled.
  engine.Step(2);
  EXPECT_FALSE(victory.SequenceRunning());
  EXPECT_TRUE(Visible(victory._nextButton.Get()));
  // Skipping must leave the same final sum as counting to the end, with no coin left in the air.
  EXPECT_EQ(victory._goldText->text, "+" + std::to_string(victory.GoldReceived()));
  EXPECT_EQ(victory._coinFlight->InFlight(), 0);
}

TEST_F(WindowsTest, TheVictoryReachesNextInAboutASecondAndAHalf) {
  const double seconds = SecondsToNext(engine, Gui());
  EXPECT_GT(seconds, 1.0);
  EXPECT_LT(seconds, 2.0);
}

TEST_F(SlowWindowsTest, TheVictoryReachesNextInAboutASecondAndAHalfAtTenFramesASecond) {
  const double seconds = SecondsToNext(engine, Gui());
  // A second and a half is only about 15 frames at this rate, so the sequence has to go by elapsed
  // time. The upper bound is 0.2 s looser than at the normal rate, which is two frames.
  EXPECT_GT(seconds, 1.0);
  EXPECT_LT(seconds, 2.2) << "not a step a frame";
}

TEST_F(WindowsTest, AtTheLastUnlockLevelTheProgressBlockStaysHiddenAndTheCoinsStillCount) {
  Profile* profile = GameProgress::Profile(engine.Get());
  // Set before the win, because the victory window reads the level when it opens. From this level
  // on there is no further weapon to show progress for.
  profile->LevelIndex = GameDataManager::Instance(engine.Get())->GetLastUnlockLvl();
  GlobalEvents::Of(engine.Get()).OnTotalEnemiesWereCalculated.Raise(2);
  GlobalEvents::Of(engine.Get()).OnLevelFinished.Raise();
  auto& victory = Window<WindowVictory>(WinType::Victory);
  EXPECT_FALSE(victory.imageChange->ActiveSelf());
  bool progressShown = false;
  ASSERT_TRUE(StepUntil([&] {
    if (Gui().TopWindow() != &victory) Gui().CloseLastWindow();
    // Gathered over the whole wait, so a block that came up for a single check and went away again
    // is still caught.
    progressShown |= victory.appearanceElements[0]->ActiveSelf();
    return Visible(victory._nextButton.Get());
  }, 20));
  EXPECT_FALSE(progressShown);
  // The sum uses the shipped gold per enemy, for the two enemies announced above.
  EXPECT_EQ(victory._goldText->text, "+" + std::to_string(2 * GameDataManager::Instance(engine.Get())->GoldPerEnemy));
  // Puts the profile back on the first level.
  profile->LevelIndex = 0;
}

TEST_F(WindowsTest, TheSequenceWaitsWhileARewardWindowCoversTheVictory) {
  GlobalEvents::Of(engine.Get()).OnTotalEnemiesWereCalculated.Raise(6);
  GlobalEvents::Of(engine.Get()).OnLevelFinished.Raise();
  auto& victory = Window<WindowVictory>(WinType::Victory);
  // Lets the sequence begin, so that the window opened next interrupts it.
  engine.Step(2);
  Gui().ShowWindow(WinType::NewWeapon, WinOpenBeh::None);
  // Copies of the texts, taken once the cover is up, to compare with after the wait.
  const std::string gold = victory._goldText->text, percent = victory.textProgress->text;
  // Ten seconds is several times what the whole sequence needs, so a sequence that kept running
  // would have finished by now.
  engine.Advance(10);
  EXPECT_EQ(victory._goldText->text, gold);
  EXPECT_EQ(victory.textProgress->text, percent);
  while (Gui().TopWindow() != &victory) Gui().CloseLastWindow();
  // The pause must not end the sequence: once uncovered, it has to carry on to Next by itself.
  EXPECT_TRUE(StepUntil([&] { return Visible(victory._nextButton.Get()); }, 20)) << "it goes on and reaches Next";
}

TEST_F(WindowsTest, DefeatHoldsRestartBackFourSecondsAndRestartsTheLevel) {
  TestAdNetwork& ads = engine.Get().Service<TestAdNetwork>();
  // The settings are copied, changed in one field and handed back whole, so the others keep their
  // values.
  TestAdNetworkSettings s = ads.Settings();
  s.mode = TestAdMode::Fail;
  ads.Configure(s);
  GlobalEvents::Of(engine.Get()).OnLevelFailed.Raise();
  auto& lose = Window<WindowLose>(WinType::Defeat);
  EXPECT_EQ(Gui().TopWindow(), &lose);
  EXPECT_EQ(lose._loseText->text, "LEVEL 1 FAILED");
  EXPECT_TRUE(GlobalEvents::Of(engine.Get()).IsPaused());
  // Looks 0.2 s before the delay is over and, after 0.4 s more, 0.2 s past it. That pins the
  // moment without depending on a single frame.
  engine.Advance(Constants::BUTTON_APPEAR_DELAY - 0.2f);
  EXPECT_FALSE(Visible(lose._resetButton.Get()));
  engine.Advance(0.4f);
  EXPECT_TRUE(Visible(lose._resetButton.Get()));
  // The advert fails: the window stays and the game stays paused.
  lose._continueButton->SetInteractable(true);
  // The button was switched on by hand just above, since it follows the advert's availability and
  // this tap has to go through.
  Tap(lose._continueButton.Get());
  engine.Advance(1);
  EXPECT_EQ(Gui().TopWindow(), &lose);
  EXPECT_TRUE(GlobalEvents::Of(engine.Get()).IsPaused());
  // The scene path is the same before and after a restart, so the load counter is what proves that
  // the level was loaded again.
  const int loads = engine.Get().GetSceneManager().LoadCount();
  Tap(lose._resetButton.Get());
  engine.Step();
  EXPECT_EQ(engine.Get().GetSceneManager().LoadCount(), loads + 1);
  EXPECT_EQ(engine.Get().GetSceneManager().ActiveScenePath(), "scenes/Level1");
  EXPECT_EQ(Gui().TopWindow(), &Window<WindowMain>(WinType::Main));
}

TEST_F(WindowsTest, TheDefeatSaysWhenAFriendWasTheReasonAndOnlyThen) {
  GameProgress::Profile(engine.Get())->LevelIndex = 3;  // level 4: a friend among the first battles
  // The index alone changes nothing on the screen. The restart is what loads the level it points
  // to.
  GameController::RestartLevel(engine.Get());
  // The list may be filled before its handle leads to a live friend, so both are waited for.
  ASSERT_TRUE(StepUntil([&] { return !EntityManager::Friends(engine.Get()).empty() && EntityManager::Friends(engine.Get())[0].Get(); }, 5));
  auto& lose = Window<WindowLose>(WinType::Defeat);
  // Damage is dealt directly to the friend, so the defeat comes from that death and from nothing
  // else in the battle.
  EntityManager::Friends(engine.Get())[0].Get()->GetEnemyInfo()->DamageEnemy(1000, true, nullptr);
  ASSERT_EQ(Gui().TopWindow(), &lose) << "a friend's death fails the level";
  EXPECT_EQ(lose._message->text, lose.friendLostText);
  // Continued, and then caught by an enemy: the friend who died before is not the reason again.
  GlobalEvents::Of(engine.Get()).OnResurrectPlayer.Raise();
  // Replaces the defeat window with the main one, so that the second defeat opens it anew and sets
  // its message again.
  Gui().ShowWindow(WinType::Main, WinOpenBeh::ClosePrevious);
  GlobalEvents::Of(engine.Get()).OnLevelFailed.Raise();
  // The friend's death has to be forgotten on resurrection, or the window would still name it as
  // the reason.
  EXPECT_EQ(lose._message->text, lose.caughtText);
  GameProgress::Profile(engine.Get())->LevelIndex = 0;
}

TEST_F(WindowsTest, ContinuingAfterAWatchedAdvertResumesTheBattle) {
  ASSERT_TRUE(StepUntil([&] { return AdsManager::IsRewardedAvailable(engine.Get()); }, 5));
  // Starts the battle first, so that there is a battle state to come back to after the advert.
  Tap(Window<WindowMain>(WinType::Main)._targetButton.Get());
  GlobalEvents::Of(engine.Get()).OnLevelFailed.Raise();
  auto& lose = Window<WindowLose>(WinType::Defeat);
  // The button takes up the advert's availability within this frame.
  engine.Step();
  ASSERT_TRUE(lose._continueButton->AcceptsTaps()) << "it follows the advert's availability";
  Tap(lose._continueButton.Get());
  const TestAdNetwork& ads = engine.Get().Service<TestAdNetwork>();
  EXPECT_TRUE(StepUntil([&] { return ads.IsShowing(); }, 1));
  EXPECT_NE(ads.Overlay(), nullptr) << "the advert is on the screen";
  // The pause ends only after the advert has been watched, so this waits through its whole length.
  EXPECT_TRUE(StepUntil([&] { return !GlobalEvents::Of(engine.Get()).IsPaused(); }, 10));
  auto& main = Window<WindowMain>(WinType::Main);
  EXPECT_EQ(Gui().TopWindow(), &main);
  // The kill bar shows that the window is in its battle state, not back at the start screen with
  // its buttons.
  EXPECT_TRUE(main._currentProgressGO->ActiveInHierarchy()) << "back in its battle state";
}

TEST_F(WindowsTest, AdvertButtonsFollowAvailabilityAndCoinLabelsFollowTheCoins) {
  auto& lose = Window<WindowLose>(WinType::Defeat);
  GlobalEvents::Of(engine.Get()).RewardedVideoAvailabilityChangedEvent.Raise(false);
  Gui().ShowWindow(WinType::Defeat, WinOpenBeh::ClosePrevious);
  engine.Step();
  // Raised again right before the check, so that whatever ran during the frame in between does not
  // decide the button's state.
  GlobalEvents::Of(engine.Get()).RewardedVideoAvailabilityChangedEvent.Raise(false);
  EXPECT_FALSE(lose._continueButton->IsInteractable());
  GlobalEvents::Of(engine.Get()).RewardedVideoAvailabilityChangedEvent.Raise(true);
  EXPECT_TRUE(lose._continueButton->IsInteractable());

  GameProgress::Profile(engine.Get())->SetCount(120);
  // A second value makes sure that the labels follow a change and do not just keep the first
  // number they were given.
  GameProgress::Profile(engine.Get())->SetCount(150);
  std::vector<ResourcesView*> views = Gui().GetSceneObject().GetComponentsInChildren<ResourcesView>(true);
  ASSERT_FALSE(views.empty());
  // Views that have not started yet are passed over, as their text is not set up. The count makes
  // sure that at least one was really checked.
  int live = 0;
  for (ResourcesView* v : views)
    if (v->HasStarted()) {
      ++live;
      EXPECT_EQ(v->_text->text, "150");
    }
  EXPECT_GT(live, 0);
}

TEST_F(WindowsTest, ABounceShrinksInElevenStepsAndEndsAtExactlyTheStartScale) {
  auto& main = Window<WindowMain>(WinType::Main);
  auto* bounce = main._storeButton->GetComponent<ButtonSizeEffect>();
  ASSERT_NE(bounce, nullptr);
  Transform& t = bounce->GetTransform();
  const Vector3 start = t.LocalScale();
  bounce->Boop();
  // Starts with the resting scale and grows only when the scale changes, so an index in this list
  // equals the number of steps taken.
  std::vector<float> xs{start.x};
  for (int i = 0; i < 60; ++i) {
    engine.Step();
    if (t.LocalScale().x != xs.back()) xs.push_back(t.LocalScale().x);
  }
  const auto lowest = std::min_element(xs.begin(), xs.end()) - xs.begin();
  EXPECT_EQ(lowest, 11) << "eleven steps down";
  // From a resting scale of 1, eleven steps down to 0.78 come to 0.02 each.
  EXPECT_NEAR(xs[std::size_t(lowest)], 0.78f, 1e-3);
  // Compared exactly: adding the steps back up could end slightly off, and repeated bounces would
  // then change the button's size.
  EXPECT_EQ(t.LocalScale(), start);
}

TEST_F(WindowsTest, TheSplashFadesOnceAfterTheFirstLevelStart) {
  // The fixture waited for it; a later level start shows no splash again.
  GameController::RestartLevel(engine.Get());
  engine.Step();
  // Checked frame by frame, so a splash that flashed up only briefly would be seen too.
  for (int i = 0; i < 60; ++i) {
    engine.Step();
    EXPECT_FALSE(Gui().SplashShown());
  }
}

// Uses a bare engine, since the game fixture has already waited for the splash before its tests
// begin.
TEST(SplashTest, HoldsHalfASecondAfterTheFirstLevelStartThenFadesOverThreeTenths) {
  TestEngine engine;
  engine.Get().GetSceneManager().LoadScene(GameSession::STARTUP_SCENE);
  LevelStartTime start{&engine.Get()};
  // Subscribed before the first frame is stepped, so the first level start is not missed.
  GlobalEvents::Of(engine.Get()).OnLevelStarted.Subscribe<&LevelStartTime::Note>(&start);
  for (int i = 0; i < 600 && start.at < 0; ++i) engine.Step();
  // The event holds the address of a local variable, so the handler is taken off as soon as the
  // wait is over.
  GlobalEvents::Of(engine.Get()).OnLevelStarted.Unsubscribe<&LevelStartTime::Note>(&start);
  const double startedAt = start.at;
  // Still -1 if the level did not start within 600 frames, in which case the times below would
  // mean nothing.
  ASSERT_GE(startedAt, 0);
  GUIManager& gui = *GUIManager::Existing(engine.Get());
  CanvasGroup* splash = gui.GetSceneObject().GetTransform().Find("Splash")->GetSceneObject().GetComponent<CanvasGroup>();
  float lastAlpha = 1;
  double fadeStarted = -1;
  while (gui.SplashShown()) {
    engine.Step();
    const double t = Time::RealtimeSinceStartup(engine.Get()) - startedAt;
    // This also ends the loop should the splash never go away.
    ASSERT_LT(t, 1.0) << "the splash is gone well within a second";
    // Once hidden, the splash has its alpha back at 1, which would fail the check below that it
    // only falls. So the loop is left first.
    if (!gui.SplashShown()) break;
    // The margin of a millisecond keeps rounding at the half-second mark from failing a frame on
    // which the fade rightly starts.
    if (t < 0.5 - 1e-3) { EXPECT_EQ(splash->alpha, 1.0f) << t; }
    if (splash->alpha < 1 && fadeStarted < 0) fadeStarted = t;
    EXPECT_LE(splash->alpha, lastAlpha);
    lastAlpha = splash->alpha;
  }
  const double t = Time::RealtimeSinceStartup(engine.Get()) - startedAt;
  EXPECT_NEAR(t, 0.8, 0.05) << "0.5 s of hold and 0.3 s of fade";
  EXPECT_NEAR(fadeStarted, 0.5, 0.05);
  EXPECT_EQ(splash->alpha, 1.0f) << "hidden with its alpha put back";
  GlobalEvents::Of(engine.Get()).SetGamePaused(false);
}

TEST_F(WindowsTest, EscapeClosesAWindowOpenedOverAnotherAndNothingElse) {
  Gui().ShowWindow(WinType::Store, WinOpenBeh::None);
  Input::QueueKey(engine.Get(), KeyCode::Escape, true);
  engine.Step();
  // The key is released on a frame of its own, so that the next press counts as a new one.
  Input::QueueKey(engine.Get(), KeyCode::Escape, false);
  engine.Step();
  EXPECT_EQ(Gui().OpenedWindows().size(), 1u) << "the store is closed";
  Input::QueueKey(engine.Get(), KeyCode::Escape, true);
  engine.Step();
  EXPECT_EQ(Gui().TopWindow(), Gui().GetWindow(WinType::Main)) << "the main screen stays";
  // The defeat comes while Escape is still held from the press before. It is then released and
  // pressed afresh, so the defeat window gets a press of its own.
  GlobalEvents::Of(engine.Get()).OnLevelFailed.Raise();
  Input::QueueKey(engine.Get(), KeyCode::Escape, false);
  engine.Step();
  Input::QueueKey(engine.Get(), KeyCode::Escape, true);
  engine.Step();
  EXPECT_EQ(Gui().TopWindow(), Gui().GetWindow(WinType::Defeat)) << "so does the defeat window";
}

TEST_F(WindowsTest, TheResetButtonBeforeTheTargetStillWinsTheLevelAndPaysTheCoins) {
  auto& main = Window<WindowMain>(WinType::Main);
  ASSERT_FALSE(main._resetButton->GetSceneObject().ActiveSelf()) << "hidden in the shipped content";
  // The button still works when shown, so it is switched on by hand to be tapped.
  main._resetButton->GetSceneObject().SetActive(true);
  engine.Step(2);  // the enemy count is announced one frame after the start
  // Both numbers are read before the tap, as winning changes the coins.
  const int coins = GameProgress::Profile(engine.Get())->Coins;
  const int enemies = GameLogicHelper::TotalEnemiesOnLevel(engine.Get());
  ASSERT_GT(enemies, 0);
  Tap(main._resetButton.Get());
  EXPECT_EQ(Gui().TopWindow(), Gui().GetWindow(WinType::Victory));
  engine.Step();
  // The full sum is in the profile one frame after the win, so the payment does not wait for the
  // victory window to finish counting.
  EXPECT_EQ(GameProgress::Profile(engine.Get())->Coins, coins + enemies * GameDataManager::Instance(engine.Get())->GoldPerEnemy);
}
