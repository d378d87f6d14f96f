// Pictures of the reward, store and settings windows over a level, rendered offscreen at 540x960,
// checked by pixels and written as PNGs to be looked at (set RAILSHOT_PICTURES_DIR to keep them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/events.h"
#include "flow/game_controller.h"
#include "platform/content/scene_manager.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/rect_transform.h"
#include "progression/game_data_manager.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "support/test_engine.h"
#include "ui/gui_manager.h"
#include "ui/quick_adverts.h"
#include "ui/store_content_view.h"
#include "ui/store_weapon_view.h"
#include "ui/window_lent_weapon.h"
#include "ui/window_new_weapon.h"
#include "ui/window_settings.h"
#include "ui/window_store.h"
#include "weapons/hidden_camera_beh.h"

namespace {
// Starts Level1 with quick adverts and a headless renderer, then lets a test open windows through
// the manager and judge the frame read back by sampling pixels at the widgets' own rectangles. The
// thresholds are loose, so they prove that something is drawn there, not how it looks.
class RewardWindowPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Get().SetScreenSize(540, 960);
    renderer = SceneRenderer::CreateHeadless(engine.Get());
    // Skipping here leaves SetUp at once and the test body does not run, so nothing below has to
    // cope with a null renderer.
    if (!renderer) GTEST_SKIP() << "no GPU driver for offscreen rendering";
    UseQuickAdverts(engine);
    GameController::LoadSettings(engine.Get());
    ASSERT_TRUE(engine.Get().GetSceneManager().LoadScene("scenes/Level1"));
    engine.Step();
    HiddenCameraBeh::Init(engine.Get());
    gui = GUIManager::Instance(engine.Get());
    ASSERT_NE(gui, nullptr);
    // The level is announced by hand, as no player taps to start it.
    GlobalEvents::Of(engine.Get()).OnLevelStarted.Raise();
    Wait(1.5f);  // the splash fades out
    std::filesystem::create_directories(Dir());
  }
  // RAILSHOT_PICTURES_DIR keeps the pictures for looking at; otherwise they go with the test's folder.
  static std::filesystem::path Dir() {
    if (const char* keep = std::getenv("RAILSHOT_PICTURES_DIR")) return keep;
    return std::filesystem::path(::testing::TempDir()) / "railshot-windows";
  }

  // Frames without drawing: only the pictures kept are drawn.
  void Wait(float seconds) {
    // Drawing is switched on again at the end, so the single frame that Shot steps is a drawn one.
    renderer->SetDrawing(false);
    engine.Advance(seconds);
    renderer->SetDrawing(true);
  }
  // Steps one frame first, so changes made since the last frame are in the picture. A failed write
  // fails the test but still returns the frame for the pixel checks.
  Image Shot(const std::string& name) {
    engine.Step();
    Image frame = renderer->ReadScreen();
    EXPECT_TRUE(frame.WritePng(Dir() / (name + ".png"))) << name;
    return frame;
  }
  static Color At(const Image& frame, const Component& widget) {
    const Vector2 c = widget.GetComponent<RectTransform>()->ScreenCenter();
    return frame.At(int(c.x), int(c.y));
  }
  // Pixels of the widget's rectangle that differ clearly from its centre's colour: text, pictures.
  static int Detail(const Image& frame, const Component& widget) {
    // Adds up the differences in red, green and blue and counts a pixel above 0.3: 0.15 in each
    // channel makes 0.45 and counts, 0.05 in each makes 0.15 and does not. If the centre falls on
    // a letter, the face around it is counted instead, so a caption still gives a high number. The
    // outermost pixels are left out, as they may blend with what lies behind.
    const UiRect r = widget.GetComponent<RectTransform>()->ScreenRect();
    const Color base = At(frame, widget);
    int n = 0;
    for (int y = int(r.min.y) + 1; y < int(r.Max().y) - 1; ++y)
      for (int x = int(r.min.x) + 1; x < int(r.Max().x) - 1; ++x) {
        const Color c = frame.At(x, y);
        n += std::abs(c.r - base.r) + std::abs(c.g - base.g) + std::abs(c.b - base.b) > 0.3f;
      }
    return n;
  }
  // The colour just inside the widget's left edge, beside its caption.
  static Color Face(const Image& frame, const Component& widget) {
    // Samples 5% of the width in, at half height: 10 pixels from the left edge of a button 200
    // wide. The centre would not do, as the caption may cover it.
    const UiRect r = widget.GetComponent<RectTransform>()->ScreenRect();
    return frame.At(int(r.min.x) + int(r.size.x * 0.05f), int(r.Center().y));
  }
  // Green has to lead both other channels: (0.3, 0.8, 0.4) passes, while white and grey fail
  // because their channels are equal.
  static bool Greenish(Color c) { return c.g > c.r + 0.15f && c.g > c.b + 0.1f; }
  template <class W>
  W& Window(WinType type) {
    // W must be the class of the window kept under `type`: the cast gives null for another class,
    // and the result is dereferenced unchecked.
    return *dynamic_cast<W*>(gui->GetWindow(type));
  }

  TestEngine engine;
  // Declared after the engine it was made from, so it is destroyed before it.
  std::unique_ptr<SceneRenderer> renderer;
  GUIManager* gui = nullptr;
};
}  // namespace

// One level serves for all the windows. Each is closed before the next opens, so none covers the
// one being sampled, and profile changes made for one picture carry over to those after it.
TEST_F(RewardWindowPicturesTest, EveryWindowDrawsItsButtonsTextAndWeapons) {
  WeaponConfig* bow = GameDataManager::Instance(engine.Get())->GetWeaponConfigByName("Bow");
  GlobalEvents::Of(engine.Get()).OnTryToUnlockWeaponWithProgress.Raise(bow);
  // Longer than the 4 s for which the window holds its close control back, so the picture includes
  // it.
  Wait(4.2f);
  auto& fresh = Window<WindowNewWeapon>(WinType::NewWeapon);
  Image frame = Shot("new_weapon");
  EXPECT_TRUE(Greenish(Face(frame, *fresh._claimButton.Get()))) << "the claim button";
  EXPECT_GT(Detail(frame, *fresh._claimButton.Get()), 200) << "its caption";
  EXPECT_GT(Detail(frame, *fresh._weaponName.Get()), 100) << "the weapon's name";
  // Found by its path in the window's hierarchy, so renaming or moving one of these objects breaks
  // the lookup.
  const RectTransform& preview = *fresh.GetTransform().Find("Panel/Preview/Weapon")->GetSceneObject().GetComponent<RectTransform>();
  EXPECT_GT(Detail(frame, preview), 300) << "the turning weapon on the preview";
  gui->CloseLastWindow();

  GlobalEvents::Of(engine.Get()).OnTryToGiveSpecialWeapon.Raise();
  auto& special = Window<WindowNewSpecialWeapon>(WinType::SpecialWeapon);
  engine.Step();
  frame = Shot("special_weapon_offer");
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_GT(Detail(frame, *special._weaponSlots[i].Get()), 100) << "the picture of special weapon " << i;
  special._claimButton->Click();
  // The advert takes about 0.15 s (0.1 of video, 0.05 to close), so after 0.6 s it is gone and the
  // roulette is still turning. The 2 s below see it stop.
  Wait(0.6f);
  ASSERT_TRUE(special.Roulette()._animated);
  frame = Shot("special_weapon_spinning");
  Wait(2);
  ASSERT_FALSE(special.Roulette()._animated);
  frame = Shot("special_weapon_won");
  const auto& won = *special._weaponSlots[std::size_t(special.Roulette()._weaponIndexToGive)].Get();
  // One pixel inside the slot's left edge lies on the marker's border rather than on the weapon's
  // picture. Gold is strong in both red and green: (1, 0.8) gives 1.8, while a plain green (0.2,
  // 0.8) gives only 1.0.
  const Color marker = frame.At(int(won.GetComponent<RectTransform>()->ScreenRect().min.x) + 1,
                                int(won.GetComponent<RectTransform>()->ScreenCenter().y));
  EXPECT_GT(marker.r + marker.g, 1.4f) << "the gold marker on the won slot";
  gui->CloseLastWindow();

  // The Knife still wants adverts, so the store is drawn with a weapon that is unlocked but not
  // yet available.
  GameProgress::Profile(engine.Get())->UnlockNewWeapon(*GameDataManager::Instance(engine.Get())->GetWeaponConfigByName("Knife"));
  gui->ShowWindow(WinType::Store, WinOpenBeh::None);
  auto& store = Window<WindowStore>(WinType::Store);
  Wait(1);
  frame = Shot("store_page_1");
  for (const auto& tile : store.Pages()[0]->Tiles()) EXPECT_GT(Detail(frame, *tile.Get()), 150) << "a weapon on its tile";
  EXPECT_GT(Detail(frame, *store._tabController->Tabs()[0].Button.Get()), 100) << "the tab's name";
  store._tabController->Tabs()[1].Button->Click();
  Wait(1);
  frame = Shot("store_page_2");
  for (const auto& tile : store.Pages()[1]->Tiles()) EXPECT_GT(Detail(frame, *tile.Get()), 150);
  gui->CloseLastWindow();

  // Later on, short of the price: weapons to buy wear a lock and the price, and the coins button,
  // out of reach, is still drawn as a button.
  GameProgress::Profile(engine.Get())->LevelIndex = 12;
  GameProgress::Profile(engine.Get())->SetCount(120);
  gui->ShowWindow(WinType::Store, WinOpenBeh::None);
  // The second tab was the last one chosen, so the first is chosen again before its page is
  // sampled.
  store._tabController->Tabs()[0].Button->Click();
  Wait(1);
  frame = Shot("store_locked");
  const StoreContentView& page = *store.Pages()[0].Get();
  ASSERT_TRUE(page._unlockForCoinsButton->GetSceneObject().ActiveInHierarchy());
  EXPECT_FALSE(page._unlockForCoinsButton->AcceptsTaps()) << "120 coins do not pay 250";
  EXPECT_GT(Face(frame, *page._unlockForCoinsButton.Get()).a, 0.99f) << "an opaque face, not a faint label";
  // Counted because the loop checks only locked tiles: with none on the page it would pass without
  // having looked at anything.
  int locked = 0;
  for (const auto& tile : page.Tiles())
    if (tile->_lockedMark->ActiveInHierarchy()) {
      ++locked;
      EXPECT_GT(Detail(frame, *tile->_lockedText.Get()), 30) << "the price on the lock";
    }
  EXPECT_GT(locked, 0) << "a weapon the page sells";
  gui->CloseLastWindow();
  // Back to the first level, so the late-game state stays with the store picture.
  GameProgress::Profile(engine.Get())->LevelIndex = 0;

  gui->ShowWindow(WinType::Settings, WinOpenBeh::None);
  auto& settings = Window<WindowSettings>(WinType::Settings);
  engine.Step();
  frame = Shot("settings");
  // A switch is sampled at its centre, and these are on because no test step has stored another
  // choice.
  for (const Toggle* t : {settings._musicToggle.Get(), settings._soundsToggle.Get(), settings._hapticToggle.Get()})
    EXPECT_TRUE(Greenish(At(frame, *t))) << "a switch that is on";
  EXPECT_GT(Detail(frame, *settings._privacyButton.Get()), 200);
  std::printf("window pictures in %s\n", Dir().c_str());
}
