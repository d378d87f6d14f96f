// The window stack: open behaviours, closing, doubles and duplicates, on a small manager.
#include <gtest/gtest.h>

#include "core/events.h"
#include "platform/scene_object.h"
#include "support/test_engine.h"
#include "ui/gui_manager.h"
#include "ui/window_base.h"

namespace {
// Shared by the recording windows in the order of their calls, so one list shows how their shows
// and closes interleave.
std::vector<std::string> g_log;

// Writes its show and close calls, and whether it was hidden when closed.
class RecordingWindow : public WindowBase {
  RS_REFLECT(RecordingWindow, WindowBase)

 public:
  void OnShow(const WindowArgs& args) override {
    WindowBase::OnShow(args);
    g_log.push_back("show " + GetSceneObject().Name());
  }
  void OnClose() override {
    // Recorded before the base class runs, so the active flag is read as the manager left it. A
    // window closed while switched off gets the suffix " hidden".
    g_log.push_back("close " + GetSceneObject().Name() + (GetSceneObject().ActiveSelf() ? "" : " hidden"));
    WindowBase::OnClose();
  }
};

class WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    SceneObject* root = SceneObject::Create(engine.Get(), "Manager");
    // The root stays off while the windows are created and given their types, so the manager
    // becomes active with the whole set ready below it.
    root->SetActive(false);
    // Twin has the same type as A and is created after it, which gives the manager a duplicate to
    // refuse.
    for (auto [name, type] : {std::pair{"Main", WinType::Main}, {"A", WinType::Store}, {"B", WinType::Settings},
                              {"C", WinType::Weapons}, {"Twin", WinType::Store}}) {
      auto* w = SceneObject::Create(engine.Get(), name, &root->GetTransform())->AddComponent<RecordingWindow>();
      w->Type = type;
    }
    gui = root->AddComponent<GUIManager>();
    root->SetActive(true);
    // Activating the root has already shown Main. Dropping that entry lets a test's log start with
    // its own calls.
    g_log.clear();
  }
  void TearDown() override { GlobalEvents::Of(engine.Get()).SetGamePaused(false); }
  // Names run from the bottom of the stack to the top, and a window opened twice is listed twice.
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (const auto& w : gui->OpenedWindows()) names.push_back(w->GetSceneObject().Name());
    return names;
  }
  // The kind must be registered, because the window is used without a null check.
  bool Active(WinType type) const { return gui->GetWindow(type)->GetSceneObject().ActiveSelf(); }

  TestEngine engine;
  GUIManager* gui = nullptr;
};
}  // namespace

TEST_F(WindowManagerTest, SetUpShowsTheMainWindowPausedAndKeepsTheFirstOfTwoWindowsOfAKind) {
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main"}));
  EXPECT_TRUE(GlobalEvents::Of(engine.Get()).IsPaused());
  EXPECT_EQ(gui->GetWindow(WinType::Store)->GetSceneObject().Name(), "A");
  EXPECT_EQ(engine.Log().Matching("Window Duplicate Twin (SceneObject) and A (SceneObject)").size(), 1u);
  // Opening the shared kind must bring up A and leave Twin switched off.
  gui->ShowWindow(WinType::Store, WinOpenBeh::None);
  EXPECT_FALSE(SceneObject::Find(engine.Get(), "Manager")->GetTransform().Find("Twin")->GetSceneObject().ActiveSelf());
}

TEST_F(WindowManagerTest, OpeningOverMainHidesItAndClosingBringsItBackAsItWas) {
  gui->ShowWindow(WinType::Store, WinOpenBeh::None);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "A"}));
  EXPECT_FALSE(Active(WinType::Main));
  gui->CloseLastWindow();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main"}));
  EXPECT_TRUE(Active(WinType::Main));
  EXPECT_EQ(g_log, (std::vector<std::string>{"show A", "close A"})) << "Main is shown again, not re-opened";
}

TEST_F(WindowManagerTest, CloseAllClosesFromTheTopEachBelowActiveForAMoment) {
  gui->ShowWindow(WinType::Store, WinOpenBeh::None);
  gui->ShowWindow(WinType::Settings, WinOpenBeh::None);
  g_log.clear();
  gui->ShowWindow(WinType::Weapons, WinOpenBeh::CloseAll);
  // Each close makes the window below active again before its own turn comes.
  EXPECT_EQ(g_log, (std::vector<std::string>{"close B", "close A", "close Main", "show C"}));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"C"}));
}

TEST_F(WindowManagerTest, TheBehavioursOfOpening) {
  const struct {
    const char* name;
    WinOpenBeh beh;
    std::vector<std::string> stack;
    bool mainActive;
  } cases[] = {
      {"None keeps the top below, hidden", WinOpenBeh::None, {"Main", "A"}, false},
      {"ClosePrevious closes the top first", WinOpenBeh::ClosePrevious, {"A"}, false},
      {"CloseAll closes them all", WinOpenBeh::CloseAll, {"A"}, false},
  };
  for (const auto& c : cases) {
    // Clears whatever the previous case left and reopens Main, so each case starts from a stack
    // holding Main alone.
    gui->ShowWindow(WinType::Main, WinOpenBeh::CloseAll);
    gui->ShowWindow(WinType::Store, c.beh);
    EXPECT_EQ(Stack(), c.stack) << c.name;
    EXPECT_EQ(Active(WinType::Main), c.mainActive) << c.name;
    EXPECT_TRUE(Active(WinType::Store)) << c.name;
  }
}

// Both entries refer to one scene object. Closing the top one must therefore leave that object
// active, as the entry below still needs it.
TEST_F(WindowManagerTest, AWindowOpenedTwiceIsOnTheStackTwice) {
  gui->ShowWindow(WinType::Store, WinOpenBeh::None);
  gui->ShowWindow(WinType::Store, WinOpenBeh::None);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "A", "A"}));
  EXPECT_TRUE(Active(WinType::Store));
  gui->CloseLastWindow();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main", "A"})) << "one close removes the lower entry";
  EXPECT_TRUE(Active(WinType::Store));
  gui->CloseLastWindow();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main"}));
  EXPECT_TRUE(Active(WinType::Main));
}

TEST_F(WindowManagerTest, EdgesOfAnEmptyOrWrongStack) {
  // The first call removes Main, so the second one meets the empty stack.
  gui->CloseLastWindow();
  gui->CloseLastWindow();  // empty: nothing happens
  EXPECT_TRUE(Stack().empty());
  gui->ShowWindow(WinType::Store, WinOpenBeh::ClosePrevious);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"A"})) << "ClosePrevious on an empty stack just opens";
  // Switched off by hand, so that the check below can tell whether closing an unlisted window
  // activates the top again.
  gui->GetWindow(WinType::Store)->GetSceneObject().SetActive(false);
  gui->CloseWindow(gui->GetWindow(WinType::Settings));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"A"})) << "a window not on the stack removes nothing";
  EXPECT_TRUE(Active(WinType::Store)) << "and the top is made active";
  // No Victory window was created here. The lookup has to come before the closing, or CloseAll
  // would already have removed A when the kind turns out to be absent.
  gui->ShowWindow(WinType::Victory, WinOpenBeh::CloseAll);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"A"})) << "an unregistered kind opens nothing and closes nothing";
  EXPECT_EQ(engine.Log().Matching("No window of the kind Victory").size(), 1u);
}

TEST_F(WindowManagerTest, LevelEventsOpenTheirWindows) {
  // Main leaves the game paused, so the pause is lifted first. The last check then proves that the
  // level start set it again.
  GlobalEvents::Of(engine.Get()).SetGamePaused(false);
  // Gives the level start something to remove: the stack goes from Main and A back to Main alone.
  gui->ShowWindow(WinType::Store, WinOpenBeh::None);
  GlobalEvents::Of(engine.Get()).OnLevelStarted.Raise();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Main"}));
  EXPECT_TRUE(GlobalEvents::Of(engine.Get()).IsPaused());
}
