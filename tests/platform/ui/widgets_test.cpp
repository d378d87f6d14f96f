// The widget layer: layout on any screen, hit-testing and how taps reach buttons or the game.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/label.h"
#include "platform/ui/picture.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_module.h"
#include "support/test_engine.h"

namespace {
// Records the taps that gameplay would see.
class GameTaps : public Component {
 public:
  int taps = 0;
  // Adds at most one per update, and only for a release that no widget has claimed.
  void Update() override {
    if (Input::GetUnhandledPointerUp(GetEngine())) ++taps;
  }
};

// Both anchors are the same point, so the size is fixed and does not stretch with the parent. Pos
// counts from that point, with (0, 0) at the bottom left and (1, 1) at the top right of the
// parent.
SceneObject* Element(const char* name, SceneObject* parent, Vector2 anchor, Vector2 size, Vector2 pos = {0, 0}) {
  SceneObject* o = SceneObject::Create(parent->GetEngine(), name, &parent->GetTransform());
  auto* r = o->AddComponent<RectTransform>();
  r->SetAnchors(anchor, anchor);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return o;
}

class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = SceneObject::Create(engine.Get(), "Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* b = Element("Button", canvas, {0.5f, 0.5f}, {400, 200});
    b->AddComponent<Picture>();
    button = b->AddComponent<Button>();
    button->AddClickAction([this] { ++clicks; });
    game = SceneObject::Create(engine.Get(), "Game")->AddComponent<GameTaps>();
  }
  // The queued tap takes effect in the step, so clicks and game taps are settled when this
  // returns.
  void Tap(Vector2 at) {
    Input::QueueTap(engine.Get(), at);
    engine.Step();
  }
  TestEngine engine;  // 540x960: half the reference size
  SceneObject* canvas = nullptr;
  Button* button = nullptr;
  GameTaps* game = nullptr;
  int clicks = 0;
};
}  // namespace

TEST_F(WidgetsTest, TheReferenceCanvasFitsAnyScreenWithoutCuttingItOff) {
  // The scale is the smaller of width / 1080 and height / 1920, and the canvas size is the screen
  // divided by it. For 1080x960 the ratios are 1 and 0.5, so the canvas becomes 2160x1920.
  const struct {
    int width, height;
    float scale;
    Vector2 canvasSize;
  } cases[] = {
      {540, 960, 0.5f, {1080, 1920}},  // the phone's shape at half size
      {1080, 1920, 1, {1080, 1920}},
      {1080, 960, 0.5f, {2160, 1920}},  // a wide window: the canvas grows sideways
      {540, 1920, 0.5f, {1080, 3840}},  // a tall one: it grows upwards
  };
  for (const auto& c : cases) {
    engine.Get().SetScreenSize(c.width, c.height);
    Affine2 frame;
    UiRect rect;
    canvas->GetComponent<Canvas>()->RootLayout(frame, rect);
    EXPECT_FLOAT_EQ(frame.UnitLength(), c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(rect.size, c.canvasSize) << c.width << "x" << c.height;
    const UiRect onScreen = button->GetComponent<RectTransform>()->ScreenRect();
    // Exact comparison works here because the scales 0.5 and 1 bring no rounding.
    EXPECT_EQ(onScreen.size, Vector2(400, 200) * c.scale);
    EXPECT_EQ(onScreen.Center(), Vector2(float(c.width), float(c.height)) * 0.5f) << "centred on every screen";
  }
}

TEST_F(WidgetsTest, AnchorsPivotScaleAndTurnPlaceTheRectangle) {
  SceneObject* corner = Element("Corner", canvas, {1, 1}, {200, 100}, {-20, -40});
  auto* r = corner->GetComponent<RectTransform>();
  // With the pivot in the top right corner, that corner is what the anchor offset places: 10
  // pixels in from the right and 20 down from the top.
  r->SetPivot({1, 1});
  EXPECT_EQ(r->ScreenRect().min, Vector2(540 - 10 - 100, 960 - 20 - 50));
  // Stretched between anchors, inset by a negative size.
  SceneObject* bar = Element("Bar", canvas, {0, 0}, {-100, 60});
  // The anchors now span the full width of 1080 units. The size of -100 is added to that span,
  // which leaves 980 units or 490 pixels.
  bar->GetComponent<RectTransform>()->SetAnchorMax({1, 0});
  EXPECT_EQ(bar->GetComponent<RectTransform>()->ScreenRect().size, Vector2(490, 30));
  // A quarter turn about the pivot makes the 400x200 button stand 200x400; scale halves it.
  button->GetTransform().SetLocalEulerAngles({0, 0, 90});
  // The turn goes through a sine and a cosine that are not exact at 90 degrees, hence the
  // tolerance.
  EXPECT_NEAR(button->GetComponent<RectTransform>()->ScreenRect().size.x, 100, 1e-3);
  EXPECT_NEAR(button->GetComponent<RectTransform>()->ScreenRect().size.y, 200, 1e-3);
  button->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_NEAR(button->GetComponent<RectTransform>()->ScreenRect().size.y, 100, 1e-3);
}

TEST_F(WidgetsTest, ATapOnAButtonClicksItAndIsNoShotATapBesideItIs) {
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(game->taps, 0) << "the button took the tap";
  // The button ends at y = 530, so this point lies well above it.
  Tap({270, 700});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(game->taps, 1) << "where no widget is, the tap goes to the game";
}

TEST_F(WidgetsTest, AClickIsAReleaseOnTheButtonThePressBeganOn) {
  // Screen points, with the button covering x 170 to 370 and y 430 to 530. The widget under the
  // press decides who gets the release: a press on the button keeps the release from the game even
  // when it lands elsewhere, and a press beside it gives the release to the game even over the
  // button.
  const struct {
    const char* name;
    Vector2 press, release;
    int clicks, gameTaps;
  } cases[] = {
      {"press and release on it", {200, 470}, {330, 500}, 1, 0},
      {"pressed on it, released beside", {270, 480}, {270, 800}, 0, 0},
      {"pressed beside, released on it", {270, 800}, {270, 480}, 0, 1},
  };
  for (const auto& c : cases) {
    // The rows share one fixture, so the counts of the row before must be cleared.
    clicks = game->taps = 0;
    Input::QueuePointer(engine.Get(), PointerEvent::Kind::Press, c.press);
    // Press and release go through separate steps, so the widget that was pressed has to be
    // remembered from one frame to the next.
    engine.Step();
    Input::QueuePointer(engine.Get(), PointerEvent::Kind::Release, c.release);
    engine.Step();
    EXPECT_EQ(clicks, c.clicks) << c.name;
    EXPECT_EQ(game->taps, c.gameTaps) << c.name;
  }
}

TEST_F(WidgetsTest, TheTopmostWidgetTakesTheTapAndGroupsDecide) {
  // Created after the button under the same canvas, so it is drawn later and lies on top. On
  // screen it covers y 330 to 630, the whole button included.
  SceneObject* cover = Element("Cover", canvas, {0.5f, 0.5f}, {1080, 600});
  cover->AddComponent<Picture>()->color = Color(0, 0, 0, 0.5f);
  auto* group = cover->AddComponent<CanvasGroup>();
  Tap({270, 480});
  EXPECT_EQ(clicks, 0) << "a picture drawn over the button takes the tap";
  EXPECT_EQ(game->taps, 0);
  group->blocksRaycasts = false;
  Tap({270, 480});
  EXPECT_EQ(clicks, 1) << "a group that lets taps through";
  // Being disabled stops the click but not the hit, unlike the group above, which let the tap pass
  // on to what lies beneath.
  button->interactable = false;
  Tap({270, 480});
  EXPECT_EQ(clicks, 1) << "a disabled button is not clicked";
  EXPECT_EQ(game->taps, 0) << "but still keeps the tap from the game";
  button->interactable = true;
  // Fixes the lower order explicitly, so that the 5 of the next canvas is certain to be above it.
  canvas->GetComponent<Canvas>()->sortingOrder = 0;
  SceneObject* over = SceneObject::Create(engine.Get(), "Over");
  over->AddComponent<Canvas>()->sortingOrder = 5;
  Element("Sheet", over, {0.5f, 0.5f}, {2000, 2000})->AddComponent<Picture>();
  Tap({270, 480});
  EXPECT_EQ(clicks, 1) << "a canvas of a higher order lies on top";
  // The cover still lets taps through and the button is enabled again, so the sheet was the last
  // thing in the way.
  over->SetActive(false);
  Tap({270, 480});
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, ATurnedButtonIsHitWhereItIsDrawn) {
  button->GetTransform().SetLocalEulerAngles({0, 0, 90});  // now 100 wide and 200 tall on screen
  // This point is 80 pixels above the centre: inside the turned button's half height of 100,
  // outside the unturned one's 50. The next point, 60 to the right, is the reverse, so a test
  // against the unturned rectangle would fail on both.
  EXPECT_EQ(UiModule::Of(engine.Get()).SelectableAt({270, 560}), button);
  EXPECT_EQ(UiModule::Of(engine.Get()).SelectableAt({330, 480}), nullptr);
}

TEST_F(WidgetsTest, AToggleFlipsOnATapShowsItsGraphicAndReportsChanges) {
  // Anchored to the middle of the bottom edge and raised by 200 units, so its centre is at (270,
  // 100) on screen, where the tap goes.
  SceneObject* t = Element("Toggle", canvas, {0.5f, 0}, {200, 200}, {0, 200});
  t->AddComponent<Picture>();
  SceneObject* check = Element("Check", t, {0.5f, 0.5f}, {100, 100});
  auto* toggle = t->AddComponent<Toggle>();
  toggle->graphic = check;
  std::vector<bool> changes;
  toggle->AddValueChangedAction([&](bool on) { changes.push_back(on); });
  // The toggle starts switched on, so the first tap turns it off and hides the graphic.
  Tap({270, 100});
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(check->ActiveSelf());
  toggle->SetIsOn(true);
  // Setting the value it already has must not be reported, which is why only two changes are
  // expected.
  toggle->SetIsOn(true);
  EXPECT_EQ(changes, (std::vector<bool>{false, true})) << "one report per change, by a tap or by code";
}

TEST(PictureFill, TheAmountIsClampedAndAnInfiniteQuotientShowsFull) {
  TestEngine engine;
  auto* p = SceneObject::Create(engine.Get(), "P")->AddComponent<Picture>();
  const struct {
    float given, shown;
  } cases[] = {{0.25f, 0.25f}, {-1, 0}, {3, 1}, {1.0f / 0.0f, 1}, {0.0f / 0.0f, 0}};
  for (const auto& c : cases) {
    p->SetFillAmount(c.given);
    EXPECT_EQ(p->FillAmount(), c.shown) << c.given;
  }
}

// A failed load returns null and explains itself in the error string. The two bad names must give
// different messages, so a name with folders in it is turned down for its form and not reported as
// missing.
TEST(Fonts, AMissingOrUnsafeFontFileIsAClearError) {
  TestEngine engine;
  const struct {
    const char* name;
    const char* says;
  } cases[] = {{"NoSuchFont.ttf", "is not in the content's fonts folder"}, {"../../etc/passwd", "must be a plain file name"}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(LoadFontFace(RAILSHOT_CONTENT_DIR, c.name, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  std::string error;
  // A font that does exist loads from the same folder, which shows that the failures above come
  // from the names and not from the folder.
  EXPECT_NE(LoadFontFace(RAILSHOT_CONTENT_DIR, "DejaVuSans-Bold.ttf", error), nullptr) << error;
}
