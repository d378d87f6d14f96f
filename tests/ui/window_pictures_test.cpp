// The windows as a player sees them: rendered offscreen at 540x960, written as PNG files (to look at)
// and checked by their pixels.
#include "ui/game_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "platform/ads/test_ad_network.h"
#include "platform/render/scene_renderer.h"
#include "services/ads_manager.h"
#include "simulation/player_converter.h"
#include "ui/window_lose.h"
#include "ui/window_main.h"
#include "ui/window_victory.h"

namespace {
class WindowPicturesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    renderer = SceneRenderer::CreateHeadless(engine.Get());
    // The renderer is null without a driver. Skipping in SetUp keeps the test body, which uses it
    // unchecked, from running.
    if (!renderer) GTEST_SKIP() << "no GPU driver for offscreen rendering (Mesa EGL surfaceless)";
    // Only the frames kept are drawn: the waits between them step the game alone.
    renderer->SetDrawing(false);
  }
  void TearDown() override {
    // The renderer was created over the engine, so it is released before the base fixture is torn
    // down.
    renderer.reset();
    GameFixture::TearDown();
  }
  // Draws one frame and reads it back. The step also moves the game on by that frame, so a shot is
  // not free of effect on timing.
  Image Shot(const std::string& name) {
    renderer->SetDrawing(true);
    engine.Step();
    Image image = renderer->ReadScreen();
    renderer->SetDrawing(false);
    // RAILSHOT_PICTURES_DIR keeps the pictures for looking at; otherwise they go with the test's folder.
    const char* keep = std::getenv("RAILSHOT_PICTURES_DIR");
    const std::filesystem::path dir = keep ? std::filesystem::path(keep) : std::filesystem::path(::testing::TempDir()) / "railshot-windows";
    std::filesystem::create_directories(dir);
    // A failed write marks the test as failed but still returns the image, so the pixel checks go
    // on.
    EXPECT_TRUE(image.WritePng(dir / (name + ".png")));
    return image;
  }
  // Share of the pixels in the widget's rectangle that are close to a colour.
  static float Share(const Image& image, const Component* widget, Color color, float tolerance = 0.12f) {
    const UiRect r = widget->GetComponent<RectTransform>()->ScreenRect();
    int hits = 0, all = 0;
    // Leaves out a border of two pixels, where edges blend with the background. A widget too small
    // to have anything inside it gives a share of 0.
    for (int y = int(r.min.y) + 2; y < int(r.Max().y) - 2; ++y)
      for (int x = int(r.min.x) + 2; x < int(r.Max().x) - 2; ++x) {
        const Color c = image.At(x, y);
        ++all;
        // Each colour channel has to be near by itself, and alpha is ignored. With the default
        // 0.12, white accepts only channels above 0.88.
        if (std::abs(c.r - color.r) < tolerance && std::abs(c.g - color.g) < tolerance && std::abs(c.b - color.b) < tolerance) ++hits;
      }
    return all ? float(hits) / float(all) : 0;
  }
  static float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3; }

  std::unique_ptr<SceneRenderer> renderer;
};

const Color WHITE(1, 1, 1);
const Color ORANGE = Color::FromBytes(255, 138, 31);
const Color GREEN = Color::FromBytes(53, 201, 91);
}  // namespace

TEST_F(WindowPicturesTest, MainVictoryDefeatAndTheAdvert) {
  auto& main = Window<WindowMain>(WinType::Main);
  const Image mainShot = Shot("main");
  // Buttons are filled areas, so about a third of the rectangle must match. Letters cover little
  // of theirs, so 0.05 is enough for text.
  EXPECT_GT(Share(mainShot, main._storeButton.Get(), ORANGE, 0.2f), 0.3f) << "the store button is drawn";
  EXPECT_GT(Share(mainShot, main._currentLevel.Get(), WHITE), 0.05f) << "the level text is drawn";
  // The same point is sampled on the main and the victory picture, so the two brightness values
  // can be compared.
  const Vector2 corner(20, 300);
  const float sceneBrightness = Brightness(mainShot.At(int(corner.x), int(corner.y)));

  GlobalEvents::Of(engine.Get()).OnTotalEnemiesWereCalculated.Raise(6);
  GlobalEvents::Of(engine.Get()).OnLevelFinished.Raise();
  auto& victory = Window<WindowVictory>(WinType::Victory);
  ASSERT_TRUE(StepUntil([&] {
    // A window on top holds up the victory sequence, so it is closed before looking for Next.
    if (Gui().TopWindow() != &victory) Gui().CloseLastWindow();
    return Visible(victory._nextButton.Get());
  }, 20));
  const Image victoryShot = Shot("victory");
  EXPECT_GT(Share(victoryShot, victory._nextButton.Get(), ORANGE, 0.2f), 0.3f) << "Next is drawn";
  EXPECT_GT(Share(victoryShot, victory._header.Get(), WHITE), 0.05f) << "the header text is drawn";
  // At a scene brightness of 0.5, for example, the dimmed point has to be below 0.3.
  EXPECT_LT(Brightness(victoryShot.At(int(corner.x), int(corner.y))), sceneBrightness * 0.6f) << "the level behind is dimmed";

  Tap(victory._nextButton.Get());
  ASSERT_TRUE(StepUntil([&] { return engine.Get().GetSceneManager().ActiveScenePath() == "scenes/Level2"; }, 2));
  // The continue button follows the advert's availability, so the defeat is raised only when an
  // advert is ready.
  ASSERT_TRUE(StepUntil([&] { return AdsManager::IsRewardedAvailable(engine.Get()) && PlayerConverter::Instance(engine.Get()); }, 5));
  engine.Step();
  GlobalEvents::Of(engine.Get()).OnLevelFailed.Raise();
  auto& lose = Window<WindowLose>(WinType::Defeat);
  // Restart is held back for about four seconds, so 4.5 gets past that and the button is in the
  // picture.
  engine.Advance(4.5f);
  const Image loseShot = Shot("defeat");
  EXPECT_GT(Share(loseShot, lose._continueButton.Get(), GREEN, 0.2f), 0.3f) << "continue is drawn";
  EXPECT_GT(Share(loseShot, lose._loseText.Get(), WHITE), 0.05f) << "LEVEL 2 FAILED is drawn";
  EXPECT_TRUE(Visible(lose._resetButton.Get()));

  Tap(lose._continueButton.Get());
  const TestAdNetwork& ads = engine.Get().Service<TestAdNetwork>();
  ASSERT_TRUE(StepUntil([&] { return ads.IsShowing(); }, 1));
  engine.Advance(1);
  const Image advert = Shot("advert");
  int bright = 0;
  for (int y = 0; y < advert.height; y += 8)
    for (int x = 0; x < advert.width; x += 8) bright += Brightness(advert.At(x, y)) > 0.3f;
  // At 540x960 the loops sample 68 columns by 120 rows, 8160 points. The limit is 67 * 120 / 2 =
  // 4020, so about half of them must be bright.
  EXPECT_GT(bright, (advert.width / 8) * (advert.height / 8) / 2) << "the advert covers the screen";
  // Waits for the advert to end, so the fixture is not torn down in the middle of it.
  ASSERT_TRUE(StepUntil([&] { return !ads.IsShowing(); }, 10));
}
