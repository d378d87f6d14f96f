// The reward, store and settings windows in the shipped window manager, reached by the events and
// buttons that reach them in the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/constants.h"
#include "core/events.h"
#include "flow/game_controller.h"
#include "platform/ads/test_ad_network.h"
#include "platform/audio/audio_mixer.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/toggle.h"
#include "progression/catalogue_fixture.h"
#include "progression/game_data_manager.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "services/ads_manager.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"
#include "ui/gui_manager.h"
#include "ui/notification.h"
#include "ui/quick_adverts.h"
#include "ui/window_lent_weapon.h"
#include "ui/window_new_weapon.h"
#include "ui/window_settings.h"
#include "ui/window_store.h"
#include "weapons/hidden_camera_beh.h"
#include "weapons/weapon_model.h"

namespace {
// Runs the windows without loading a level: the manager, the profile and the adverts are enough.
// Windows open by the game's own events or by ShowWindow, buttons are pressed by calling Click,
// and time passes only through engine.Advance, so each check knows exactly how far an advert or a
// timer has come.
class RewardWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Adverts come first, so one is loaded by the time a window offers it.
    UseQuickAdverts(engine);
    HiddenCameraBeh::Init(engine.Get());
    gui = GUIManager::Instance(engine.Get());
    ASSERT_NE(gui, nullptr);
    engine.Advance(0.2f);
  }
  Profile& P() { return *GameProgress::Profile(engine.Get()); }
  template <class W>
  W& Window(WinType type) {
    return *dynamic_cast<W*>(gui->GetWindow(type));
  }
  static void Click(const Handle<Button>& b) { b->Click(); }
  // Half a second covers a whole quick advert, 0.1 s of video and 0.05 s to close, and leaves time
  // for what follows the reward. A roulette started by it is still spinning on return.
  void Watch(const Handle<Button>& b) {
    Click(b);
    engine.Advance(0.5f);
  }

  TestEngine engine;
  // Borrowed from the engine and valid only as long as it.
  GUIManager* gui = nullptr;
};
}  // namespace

// Shows the window twice, closing it by hand the first time, to prove that the wait for the close
// control starts anew with each showing and that only the advert gives the weapon.
TEST_F(RewardWindowsTest, TheNewWeaponWindowShowsTheWeaponHoldsItsCloseBackAndClaimsForAnAdvert) {
  WeaponConfig* knife = GameDataManager::Instance(engine.Get())->GetWeaponConfigByName("Knife");
  ASSERT_GT(knife->AdsToUnlock(), 0);
  P().UnlockNewWeapon(*knife);  // still wants adverts
  // Remembered because the claim must make the Knife available without putting it in the player's
  // hands.
  const std::string equipped = P().GetActiveWeapon();
  for (int show = 0; show < 2; ++show) {
    GlobalEvents::Of(engine.Get()).OnTryToUnlockWeaponWithProgress.Raise(knife);
    auto& w = Window<WindowNewWeapon>(WinType::NewWeapon);
    ASSERT_EQ(gui->TopWindow(), &w);
    EXPECT_TRUE(engine.Log().Contains("OnShow"));
    EXPECT_EQ(HiddenCameraBeh::Instance(engine.Get())->ActiveWeapon()->GetSceneObject().Name(), "Knife") << "on the preview camera";
    EXPECT_TRUE(w._claimButton->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(w._nextButton->GetSceneObject().ActiveSelf());
    // 3.9 s and then 4.1 s in all: the two checks close in on the 4 s limit from both sides.
    engine.Advance(3.9f);
    EXPECT_FALSE(w._closeButton->ActiveSelf()) << "the close control waits 4 s (show " << show << ")";
    engine.Advance(0.2f);
    EXPECT_TRUE(w._closeButton->ActiveSelf());
    // The second showing stays open, as the claim below needs it.
    if (show == 0) gui->CloseLastWindow();
  }
  EXPECT_EQ(P().FindWeapon("Knife")->State, WeaponState::Unlocked) << "closing without the advert gives nothing";
  auto& w = Window<WindowNewWeapon>(WinType::NewWeapon);
  Watch(w._claimButton);
  EXPECT_EQ(P().FindWeapon("Knife")->State, WeaponState::Available) << "whatever adverts it still wanted";
  EXPECT_NE(gui->TopWindow(), &w) << "the claim closes the window";
  EXPECT_EQ(P().GetActiveWeapon(), equipped) << "and does not equip it";
}

TEST_F(RewardWindowsTest, TheSpecialWeaponRouletteGivesTheDrawnWeaponAfterAnAdvertAndNothingWithout) {
  SpecialWeaponConfig& specials = *GameDataManager::Instance(engine.Get())->SpecialWeaponConfig;
  // Four special weapons for six slots.
  auto& list = AuthoredField<std::vector<WeaponConfig*>>(specials, "_weaponConfigs");
  // The list holds three until now. A fourth leaves two of the six slots empty, which shows that
  // slots are hidden by the list's length and that the draw stays within it.
  list.push_back(GameDataManager::Instance(engine.Get())->GetWeaponConfigByName("Rifle"));
  ASSERT_EQ(list.size(), 4u);
  GlobalEvents::Of(engine.Get()).OnTryToGiveSpecialWeapon.Raise();
  auto& w = Window<WindowNewSpecialWeapon>(WinType::SpecialWeapon);
  ASSERT_EQ(gui->TopWindow(), &w);
  ASSERT_EQ(w._weaponSlots.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(w._weaponSlots[i]->GetSceneObject().ActiveSelf(), i < 4) << "slot " << i;
  EXPECT_EQ(w.Roulette()._maxSlotsCount, 4);

  // The stored text is compared as a whole, so any change that cancelling saved would show, not
  // just a special weapon.
  const std::string saved = PlayerPrefs::GetString(engine.Get(), GameProgress::PROFILE_FILE);
  // Unlike the new-weapon window's close control, this one works as soon as the window opens.
  Click(w._cancel);
  EXPECT_NE(gui->TopWindow(), &w);
  EXPECT_FALSE(P().GetSpecialWeapon().IsActive()) << "closing without the advert gives nothing";
  EXPECT_EQ(PlayerPrefs::GetString(engine.Get(), GameProgress::PROFILE_FILE), saved);

  GlobalEvents::Of(engine.Get()).OnTryToGiveSpecialWeapon.Raise();
  Watch(w._claimButton);
  EXPECT_TRUE(engine.Log().Contains("**==> Special Weapon watched for weapon "));
  // The advert has closed by now and the roulette is turning: the claim can't be pressed twice,
  // and the effect waits for the result.
  EXPECT_FALSE(w._claimButton->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(w._cancel->IsInteractable()) << "no closing while it spins";
  EXPECT_FALSE(w._rewardEffect->ActiveSelf());
  engine.Advance(2);
  EXPECT_FALSE(w.Roulette()._animated);
  const int drawn = w.Roulette()._weaponIndexToGive;
  // The same index picks the slot and the weapon in the list, so it has to lie in 0 to 3 although
  // there are six slots.
  ASSERT_GE(drawn, 0);
  ASSERT_LT(drawn, 4);
  const std::string name = list[std::size_t(drawn)]->Name();
  // The drawn slot is marked and the other filled ones are not.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w._weaponSlots[std::size_t(i)]->_selected->ActiveSelf(), i == drawn);
  EXPECT_TRUE(w._rewardEffect->ActiveSelf());
  EXPECT_TRUE(w._cancel->IsInteractable());
  const int duration = specials.GetSpecialWeaponLevelsDuration();
  EXPECT_TRUE(engine.Log().Contains("**==> GiveSpecialWeapon " + name + " for " + std::to_string(duration)));
  EXPECT_EQ(P().GetSpecialWeapon().ActiveWeapon, name);
  // The count starts at the full duration: no level has been played with the weapon yet.
  EXPECT_EQ(P().GetSpecialWeapon().LevelsLeft, duration);
  // The special weapon takes the place of the equipped one in the player's hands.
  EXPECT_EQ(P().GetCurrentWeaponInHands(), name);
}

// Follows one advert along its timeline, counted from the click: Escape at 0.2 s falls into the
// video, at about 0.73 s between the reward (0.6 s) and the close (1.0 s), and at about 1.17 s
// into the spin. The window has to stay through all three and close only after the weapon is given
// and saved.
TEST_F(RewardWindowsTest, EscapeThrowsNoRewardAwayAndTheRouletteSpinsOnceTheAdvertIsOffTheScreen) {
  // Adverts long enough to press keys during them, with a while between the reward and the close.
  TestAdNetworkSettings slow = engine.Get().Service<TestAdNetwork>().Settings();
  slow.videoLength = 0.6f;
  slow.closeDelay = 0.4f;
  engine.Get().Service<TestAdNetwork>().Configure(slow);
  // Time for an advert to be loaded under the new settings.
  engine.Advance(0.2f);
  // Press and release get a frame each. Without the release the key would stay down, and the next
  // call would not be a new press.
  auto escape = [&] {
    Input::QueueKey(engine.Get(), KeyCode::Escape, true);
    engine.Step();
    Input::QueueKey(engine.Get(), KeyCode::Escape, false);
    engine.Step();
  };
  GlobalEvents::Of(engine.Get()).OnTryToGiveSpecialWeapon.Raise();
  auto& w = Window<WindowNewSpecialWeapon>(WinType::SpecialWeapon);
  Click(w._claimButton);
  engine.Advance(0.2f);
  ASSERT_TRUE(AdsManager::IsShowing(engine.Get()));
  escape();
  EXPECT_EQ(gui->TopWindow(), &w) << "during the advert";
  engine.Advance(0.5f);  // rewarded, the advert still on the screen
  ASSERT_TRUE(AdsManager::IsShowing(engine.Get()));
  EXPECT_FALSE(w.Roulette()._animated) << "the roulette waits to be seen";
  // The window refuses to close from the reward on, although nothing moves on it yet.
  EXPECT_FALSE(w.MayClose());
  escape();
  EXPECT_EQ(gui->TopWindow(), &w) << "with the reward on its way";
  engine.Advance(0.4f);
  ASSERT_FALSE(AdsManager::IsShowing(engine.Get()));
  EXPECT_TRUE(w.Roulette()._animated) << "it spins once the advert has closed";
  escape();
  EXPECT_EQ(gui->TopWindow(), &w) << "while it spins";
  engine.Advance(2);
  ASSERT_FALSE(w.Roulette()._animated);
  const std::string won = P().GetSpecialWeapon().ActiveWeapon;
  ASSERT_FALSE(won.empty());
  // Searches the saved JSON as plain text, so it relies on ActiveWeapon being the first field
  // written in SpecialWeapon and on there being no spaces.
  EXPECT_NE(PlayerPrefs::GetString(engine.Get(), GameProgress::PROFILE_FILE).find("\"SpecialWeapon\":{\"ActiveWeapon\":\"" + won + "\""),
            std::string::npos)
      << "saved the moment it is given: " << PlayerPrefs::GetString(engine.Get(), GameProgress::PROFILE_FILE);
  escape();
  EXPECT_NE(gui->TopWindow(), &w) << "once given, Escape closes the window";

  // The new-weapon window keeps its close control back for 4 s; so does Escape.
  GlobalEvents::Of(engine.Get()).OnTryToUnlockWeaponWithProgress.Raise(GameDataManager::Instance(engine.Get())->GetWeaponConfigByName("Knife"));
  auto& offer = Window<WindowNewWeapon>(WinType::NewWeapon);
  escape();
  EXPECT_EQ(gui->TopWindow(), &offer);
  // With the two frames of the first Escape this makes just over 4 s since the window opened.
  engine.Advance(4);
  escape();
  EXPECT_NE(gui->TopWindow(), &offer);
}

// The window makes its tabs and pages by copying two templates, one pair for each entry of
// StorePages, so the counts must match the data and the templates themselves must never be seen.
TEST_F(RewardWindowsTest, TheStoreBuildsATabAndAPagePerStorePageAndPreviewsTheEquippedWeapon) {
  gui->ShowWindow(WinType::Store, WinOpenBeh::None);
  auto& store = Window<WindowStore>(WinType::Store);
  engine.Advance(1);
  const auto& pages = GameDataManager::Instance(engine.Get())->StorePages;
  ASSERT_EQ(store.Pages().size(), pages.size());
  ASSERT_EQ(store._tabController->Tabs().size(), pages.size());
  EXPECT_EQ(store._tabController->SelectedIndex(), 0);
  EXPECT_FALSE(store._tabButton->GetSceneObject().ActiveSelf()) << "the templates stay hidden";
  EXPECT_FALSE(store._storeContentView->GetSceneObject().ActiveSelf());
  for (const auto& tile : store.Pages()[0]->Tiles()) EXPECT_TRUE(tile->GetSceneObject().ActiveInHierarchy());
  EXPECT_EQ(HiddenCameraBeh::Instance(engine.Get())->ActiveWeapon()->GetSceneObject().Name(), P().GetActiveWeapon());

  // A badge on the tab of the page whose weapon waits for adverts.
  P().UnlockNewWeapon(*GameDataManager::Instance(engine.Get())->GetWeaponConfigByName("Rifle"));
  // The Rifle is on the second page, so only that tab may get a badge.
  engine.Step();
  auto badge = [&](std::size_t tab) {
    // The `true` includes inactive objects in the search; without it a hidden badge would not be
    // found, and there would be nothing to ask.
    return store._tabController->Tabs()[tab].Button->GetSceneObject().GetComponentInChildren<::Notification>(true)->GetSceneObject().ActiveSelf();
  };
  EXPECT_FALSE(badge(0));
  EXPECT_TRUE(badge(1));
  gui->CloseLastWindow();
  EXPECT_FALSE(store.IsVisible());
}

TEST_F(RewardWindowsTest, SettingsShowTheStoredSwitchesAndChangeThemAtOnce) {
  // Stored before LoadSettings, which reads the switches and sets the mixer from them; the window
  // then has to show what was stored.
  PlayerPrefs::SetInt(engine.Get(), Constants::MUSIC_ON, 0);
  GameController::LoadSettings(engine.Get());
  gui->ShowWindow(WinType::Settings, WinOpenBeh::None);
  auto& w = Window<WindowSettings>(WinType::Settings);
  EXPECT_FALSE(w._musicToggle->IsOn());
  float volume = 0;
  GameDataManager::Instance(engine.Get())->MusicMixer->GetFloat("volume", volume);
  EXPECT_EQ(volume, -80) << "the music stays muted";
  EXPECT_TRUE(w._soundsToggle->IsOn());
  EXPECT_TRUE(w._hapticToggle->IsOn());

  w._hapticToggle->Click();
  // The fallback is 1, so a 0 can only come from a stored value. The music check at the end uses a
  // fallback of 0 for the same reason.
  EXPECT_EQ(PlayerPrefs::GetInt(engine.Get(), Constants::CAN_VIBRATE, 1), 0) << "stored at once";
  // The count belongs to the device, not to this engine, so it may already be above zero: compare
  // it with itself.
  const int vibrations = Device::VibrationCount();
  GameController::Vibrate(engine.Get());
  EXPECT_EQ(Device::VibrationCount(), vibrations) << "the next kill does not vibrate";
  w._musicToggle->Click();
  GameDataManager::Instance(engine.Get())->MusicMixer->GetFloat("volume", volume);
  // The mixer's volume is -80 when muted and 0 when on.
  EXPECT_EQ(volume, 0);
  EXPECT_EQ(PlayerPrefs::GetInt(engine.Get(), Constants::MUSIC_ON, 0), 1);
}

// Puts a small script in the browser's place and reads back what it was started with.
TEST_F(RewardWindowsTest, ThePrivacyButtonHandsOnlyAWebAddressToTheBrowserAsOneArgument) {
  TempDir dir;
  const std::filesystem::path script = dir.Path() / "browser", seen = dir.Path() / "seen";
  // The script writes its first argument and the number of arguments, so a correct call leaves the
  // address followed by "|1". An address split into pieces, or one with options added, would give
  // another number.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > '" << seen.string() << "'\n";
  // A file made by ofstream is not executable, and the script has to be started as a program.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  Device::SetBrowserCommand(script.string());
  gui->ShowWindow(WinType::Settings, WinOpenBeh::None);
  auto& w = Window<WindowSettings>(WinType::Settings);
  ASSERT_TRUE(Device::IsWebAddress(Constants::PRIVACY_POLICY(engine.Get()))) << Constants::PRIVACY_POLICY(engine.Get());
  w._privacyButton->Click();
  // The shell makes the file before printf fills it: wait for what it writes.
  const auto written = [&] {
    std::error_code ec;
    const auto size = std::filesystem::file_size(seen, ec);
    return !ec && size > 0;
  };
  // The script runs as a separate program on the machine's own clock, so stepping the engine would
  // not help. 200 waits of 10 ms give it about 2 s; after that the comparison below fails on an
  // empty text.
  for (int i = 0; i < 200 && !written(); ++i) usleep(10000);
  std::string text;
  std::getline(std::ifstream(seen), text);
  EXPECT_EQ(text, Constants::PRIVACY_POLICY(engine.Get()) + "|1");
  // The command is shared by the whole program, and the script goes with its folder, so the usual
  // one is put back for later tests.
  Device::SetBrowserCommand("xdg-open");
}
