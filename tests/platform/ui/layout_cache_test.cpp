// The laid-out widgets are kept from frame to frame: laid out again exactly when something they
// depend on changed, and never followed after what they point at is gone.
#include <gtest/gtest.h>

#include <functional>

#include "platform/input/input.h"
#include "platform/instantiate.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/picture.h"
#include "platform/ui/ui_module.h"
#include "support/test_engine.h"

namespace {
// Size and position are in canvas units, which the fixture's screen shows at half size. The
// anchors stay at their defaults, so pos is an offset from the middle of the parent.
SceneObject* Element(const char* name, SceneObject* parent, Vector2 size, Vector2 pos = {0, 0}) {
  SceneObject* o = SceneObject::Create(parent->GetEngine(), name, &parent->GetTransform());
  auto* r = o->AddComponent<RectTransform>();
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return o;
}

// The members are public because the change functions of the parameterized cases get the fixture
// by reference and reach into it from outside.
class LayoutCacheTest : public ::testing::Test {
 public:
  void SetUp() override {
    canvas = SceneObject::Create(engine.Get(), "Canvas");
    canvas->AddComponent<Canvas>();
    panel = Element("Panel", canvas, {1080, 1920});
    SceneObject* b = Element("Button", panel, {400, 200});
    picture = b->AddComponent<Picture>();
    button = b->AddComponent<Button>();
    // Lays everything out once, so a test starts with kept widgets and not with an empty cache.
    ui().BuildDrawList();
  }
  UiModule& ui() { return UiModule::Of(engine.Get()); }
  // A frame as the game has it: a tap routed to the widgets, the updates, the draw list.
  void Frame() {
    // The corner point lies outside the button, which covers x 170 to 370 and y 430 to 530, so the
    // tap runs through the routing without clicking it.
    Input::QueueTap(engine.Get(), {20, 20});
    engine.Step();
    ui().BuildDrawList();
  }
  // Null means that no selectable answers at that screen point, be it that none is there or that a
  // canvas group rules it out.
  Selectable* At(Vector2 screen) { return ui().SelectableAt(screen); }

  TestEngine engine;  // 540x960: half the reference size, so the button is 200x100 in the middle
  SceneObject* canvas = nullptr;
  SceneObject* panel = nullptr;
  Picture* picture = nullptr;
  Button* button = nullptr;
};

using Change = std::function<void(LayoutCacheTest&)>;
struct ChangeCase {
  const char* name;
  Change change;
  Vector2 point;  // a point whose answer the change turns around
  // Whether a selectable is found at the point before and after the change. They are equal where
  // only the layout count can tell that the change was noticed.
  bool hitBefore, hitAfter;
  // Runs before the first frame, so whatever it creates is already part of the layout that the
  // change has to make stale.
  Change prepare = [](LayoutCacheTest&) {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChangeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class LayoutChangeTest : public LayoutCacheTest, public ::testing::WithParamInterface<ChangeCase> {};

// Screen pixels. RIGHT is at x = 420, 50 pixels past the button's right edge at 370, so a move by
// 300 units (150 pixels) or a doubled width reaches it.
const Vector2 CENTRE(270, 480), RIGHT(270 + 150, 480);
}  // namespace

TEST_P(LayoutChangeTest, IsSeenByTheNextHitTestAndLaysOutAgain) {
  const ChangeCase& c = GetParam();
  c.prepare(*this);
  Frame();
  // Stops the case here when the starting state is wrong, since the later checks would then prove
  // nothing.
  ASSERT_EQ(At(c.point) != nullptr, c.hitBefore);
  // Read after a full frame and a hit test, so the layouts of the setup and of prepare are not
  // counted as the change's.
  const std::uint64_t before = ui().Layouts();
  c.change(*this);
  // No step and no draw lies between the change and this query, so the hit test itself has to
  // notice that the kept layout is stale.
  EXPECT_EQ(At(c.point) != nullptr, c.hitAfter) << "seen in the same frame";
  Frame();
  EXPECT_EQ(At(c.point) != nullptr, c.hitAfter) << "and in the next";
  EXPECT_GT(ui().Layouts(), before);
}

// Each point is chosen so that the change flips its answer. For example, anchoring the panel to
// the right edge shifts it by 270 pixels, the button then covers x 440 to 640, and CENTRE misses
// it. The names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, LayoutChangeTest,
    ::testing::Values(
        ChangeCase{"RectangleMoved", [](LayoutCacheTest& t) { t.button->GetComponent<RectTransform>()->SetAnchoredPosition({300, 0}); },
                   RIGHT, false, true},
        ChangeCase{"RectangleResized", [](LayoutCacheTest& t) { t.button->GetComponent<RectTransform>()->SetSizeDelta({800, 200}); },
                   RIGHT, false, true},
        ChangeCase{"ParentsAnchors",
                   [](LayoutCacheTest& t) { t.panel->GetComponent<RectTransform>()->SetAnchors({1, 0.5f}, {1, 0.5f}); }, CENTRE,
                   true, false},
        ChangeCase{"Scaled", [](LayoutCacheTest& t) { t.button->GetTransform().SetLocalScale({2, 1, 1}); }, RIGHT, false, true},
        ChangeCase{"Turned", [](LayoutCacheTest& t) { t.button->GetTransform().SetLocalEulerAngles({0, 0, 90}); },
                   Vector2(270, 480 + 80), false, true},
        ChangeCase{"SwitchedOff", [](LayoutCacheTest& t) { t.button->GetSceneObject().SetActive(false); }, CENTRE, true, false},
        ChangeCase{"ParentSwitchedOff", [](LayoutCacheTest& t) { t.panel->SetActive(false); }, CENTRE, true, false},
        ChangeCase{"PictureSwitchedOff", [](LayoutCacheTest& t) { t.picture->SetEnabled(false); }, CENTRE, true, false},
        ChangeCase{"PictureRemoved", [](LayoutCacheTest& t) { Destroy(t.picture); }, CENTRE, true, false},
        ChangeCase{"ObjectDestroyed", [](LayoutCacheTest& t) { Destroy(&t.button->GetSceneObject()); }, CENTRE, true,
                   false},
        // One child gone and another come in the same frame: as many children, and the one laid out is freed.
        ChangeCase{"PlainChildReplaced",
                   [](LayoutCacheTest& t) {
                     // Find succeeds because prepare created this child before the first frame.
                     // Neither it nor its replacement covers the button, so the hit stays and the
                     // layout count alone shows the change.
                     Destroy(&t.panel->GetTransform().Find("Empty")->GetSceneObject());
                     SceneObject::Create(t.panel->GetEngine(), "Other", &t.panel->GetTransform());
                   },
                   CENTRE, true, true, [](LayoutCacheTest& t) { SceneObject::Create(t.panel->GetEngine(), "Empty", &t.panel->GetTransform()); }},
        ChangeCase{"MovedUnderAnotherParent",
                   [](LayoutCacheTest& t) {
                     // The local pose is kept, so the button lands in the middle of the side
                     // panel, 300 units or 150 pixels above the centre.
                     t.button->GetTransform().SetParent(&t.canvas->GetTransform().Find("Side")->GetSceneObject().GetTransform(), false);
                   },
                   Vector2(270, 480 + 150), false, true,
                   [](LayoutCacheTest& t) { Element("Side", t.canvas, {400, 200}, {0, 300}); }},
        ChangeCase{"ButtonAdded",
                   [](LayoutCacheTest& t) {
                     // At half size this is a square of 50 pixels centred at x = 470, clear of the
                     // first button, so a hit there can only be the new one.
                     SceneObject* more = Element("More", t.panel, {100, 100}, {400, 0});
                     more->AddComponent<Picture>();
                     more->AddComponent<Button>();
                   },
                   Vector2(270 + 200, 480), false, true},
        ChangeCase{"ClonePlaced",
                   [](LayoutCacheTest& t) {
                     // The copy starts with the original's rectangle. Moving it down by 500 units
                     // puts its middle at y = 230, away from the original.
                     SceneObject* copy = Instantiate(t.button->GetSceneObject(), &t.panel->GetTransform());
                     copy->GetComponent<RectTransform>()->SetAnchoredPosition({0, -500});
                   },
                   Vector2(270, 480 - 250), false, true},
        ChangeCase{"GroupAbove", [](LayoutCacheTest& t) { t.panel->AddComponent<CanvasGroup>()->interactable = false; }, CENTRE, true,
                   false},
        ChangeCase{"ScreenSize", [](LayoutCacheTest& t) { t.engine.Get().SetScreenSize(1080, 1920); }, Vector2(540 - 150, 960), false,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutCacheTest, FramesWhereNothingMovesAreNotLaidOutAgain) {
  // A grid sets its children's rectangles every frame; the same values change nothing.
  panel->AddComponent<GridLayout>()->cellSize = {400, 200};
  // Takes in the layout that adding the grid and its first placing of the cell cause, so the count
  // below starts from a settled state.
  Frame();
  const std::uint64_t before = ui().Layouts();
  for (int i = 0; i < 10; ++i) {
    Frame();
    // The single cell sits in the top left corner and covers x 0 to 200 and y 860 to 960, so (120,
    // 910) is inside it.
    EXPECT_NE(At({20 + 100, 960 - 50}), nullptr) << "the grid's cell is hit (frame " << i << ")";
  }
  EXPECT_EQ(ui().Layouts(), before) << "ten frames of taps, hit tests and draws on one layout";
}

TEST_F(LayoutCacheTest, AGroupsAlphaAndFlagsAreReadEachTimeWithoutALayout) {
  auto* group = panel->AddComponent<CanvasGroup>();
  // Adding a group does cause a layout, so that one is done before the count is taken.
  Frame();
  const std::uint64_t before = ui().Layouts();
  // Builds the list anew on each call, so the alpha is the one in force at that moment. The
  // button's picture is the only one on the canvas, so the first vertex belongs to it.
  auto drawnAlpha = [&] { return ui().BuildDrawList().Vertices().front().color.a; };
  EXPECT_FLOAT_EQ(drawnAlpha(), 1);
  group->alpha = 0.25f;
  EXPECT_FLOAT_EQ(drawnAlpha(), 0.25f);
  group->blocksRaycasts = false;
  EXPECT_EQ(At({270, 480}), nullptr) << "taps go through";
  group->blocksRaycasts = true;
  // Raycasts are blocked again first, so the missing answer can only come from the group not being
  // interactable.
  group->interactable = false;
  EXPECT_EQ(At({270, 480}), nullptr) << "the button is not pressed";
  EXPECT_EQ(ui().Layouts(), before);
}

TEST_F(LayoutCacheTest, ACanvasOfAHigherOrderIsSeenOnTopOnceItsOrderChanges) {
  SceneObject* over = SceneObject::Create(engine.Get(), "Over");
  auto* overCanvas = over->AddComponent<Canvas>();
  overCanvas->sortingOrder = -1;
  // At half size the sheet measures 1000 by 1000 pixels and covers the whole screen. It has a
  // picture but no selectable, so the answer turns to null once it lies on top.
  Element("Sheet", over, {2000, 2000})->AddComponent<Picture>();
  Frame();
  EXPECT_EQ(At({270, 480}), button) << "under the button's canvas";
  // Assigned as a plain field with no frame after it, so the next hit test has to compare the
  // canvas orders afresh.
  overCanvas->sortingOrder = 1;
  EXPECT_EQ(At({270, 480}), nullptr) << "over it";
}
