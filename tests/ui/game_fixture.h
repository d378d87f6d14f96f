#pragma once
// The shipped game started as a player starts it: the start-up scene, the splash, the first level
// on its main screen. Taps go through the pointer at the widgets' screen rectangles.
#include <gtest/gtest.h>

#include <functional>

#include "app/game_session.h"
#include "core/events.h"
#include "platform/content/scene_manager.h"
#include "platform/input/input.h"
#include "platform/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"
#include "support/test_engine.h"
#include "ui/gui_manager.h"
#include "ui/my_button.h"

class GameFixture : public ::testing::Test {
 protected:
  // The frame rate of the fixed-step clock.
  explicit GameFixture(float fps = 60) : engine(RAILSHOT_CONTENT_DIR, fps) {}
  void SetUp() override {
    engine.Get().GetSceneManager().LoadScene(GameSession::STARTUP_SCENE);
    engine.Step();
    ASSERT_TRUE(StepUntil([&] { return engine.Get().GetSceneManager().ActiveScenePath() == "scenes/Level1"; }, 10));
    ASSERT_TRUE(StepUntil([&] { return !GUIManager::Existing(engine.Get())->SplashShown(); }, 3));
  }

  GUIManager& Gui() { return *GUIManager::Existing(engine.Get()); }
  template <class W>
  W& Window(WinType type) {
    return *static_cast<W*>(Gui().GetWindow(type));
  }
  // Steps frames until `done` holds or `seconds` of real time have passed; whether it held.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    const double end = engine.Get().GetClock().realTime + seconds;
    while (!done()) {
      if (engine.Get().GetClock().realTime > end) return false;
      engine.Step();
    }
    return true;
  }
  // A finger's tap on the button's centre, seen in the next frame.
  void Tap(const Component* widget) {
    ASSERT_NE(widget, nullptr);
    Input::QueueTap(engine.Get(), widget->GetComponent<RectTransform>()->ScreenCenter());
    engine.Step();
  }
  static bool Visible(const Component* c) { return c && c->GetSceneObject().ActiveInHierarchy(); }

  TestEngine engine;
};
