/*
 * Passes hand-made SDL events to SdlEvents::Handle, along with a window size, so no window has to
 * be opened. Pointer and key events are queued for Input and show after the next Step, while the
 * returned action and the escape handler take effect within the call. Focus events pause and
 * resume the engine and notify its components.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/device/application.h"
#include "platform/input/input.h"
#include "platform/scene_object.h"
#include "platform/window/sdl_events.h"
#include "support/test_engine.h"

namespace {
class PauseProbe : public Component {
 public:
  // Keeps each notice in order, so that a repeated one would show.
  std::vector<bool> notices;
  void OnApplicationPause(bool paused) override { notices.push_back(paused); }
};

// The defaults describe the left button of a real mouse; SDL marks the mouse events it makes from
// touches with SDL_TOUCH_MOUSEID in which.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// SDL gives touch positions as fractions of the window, from 0 to 1 with y downwards, not as
// pixels.
SDL_Event Finger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  return e;
}
SDL_Event Window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}
}  // namespace

TEST(SdlEventsTest, MouseAndTouchBecomeThePrimaryPointerFromTheBottomLeft) {
  TestEngine engine;
  // The expected positions follow from this size. Mouse (10, 20) in a 540 by 960 window becomes
  // (10, 960 - 20 = 940). In a 270 by 480 window it is doubled first, to (20, 40), and gives (20,
  // 920). A finger at (0.5, 0.25) lands at (270, 960 - 240 = 720).
  engine.Get().SetScreenSize(540, 960);
  SdlEvents events(engine.Get());
  const struct {
    SDL_Event event;
    int windowW, windowH;
    // False stands for a release. The rows alternate, because a release counts only when a press
    // came before it on the same engine.
    bool press;
    Vector2 expected;
  } cases[] = {
      {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), 540, 960, true, {10, 940}},
      {MouseButton(SDL_MOUSEBUTTONUP, 10, 20), 270, 480, false, {20, 920}},  // a window half the screen's pixels
      {Finger(SDL_FINGERDOWN, 0.5f, 0.25f), 540, 960, true, {270, 720}},
      {Finger(SDL_FINGERUP, 0, 1), 540, 960, false, {0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(events.Handle(c.event, c.windowW, c.windowH), SdlEvents::Action::None);
    engine.Step();
    EXPECT_EQ(Input::GetMouseButtonDown(engine.Get(), 0), c.press);
    EXPECT_EQ(Input::GetMouseButtonUp(engine.Get(), 0), !c.press);
    EXPECT_EQ(Input::MousePosition(engine.Get()), c.expected);
  }
  // SDL's mouse copies of touches and other buttons are no pointer events.
  events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), 540, 960);
  events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), 540, 960);
  engine.Step();
  EXPECT_TRUE(Input::PointerEvents(engine.Get()).empty());
}

TEST(SdlEventsTest, KeysReachInputEscapeAndScreenshot) {
  TestEngine engine;
  SdlEvents events(engine.Get());
  int escapes = 0;
  Application::SetEscapeHandler(engine.Get(), [&] { ++escapes; });
  // The action goes to the caller, but the key is queued as well: Input reports F12 as down after
  // the step below.
  EXPECT_EQ(events.Handle(Key(SDL_KEYDOWN, SDLK_F12), 540, 960), SdlEvents::Action::Screenshot);
  EXPECT_EQ(events.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE), 540, 960), SdlEvents::Action::None);
  EXPECT_EQ(events.Handle(Key(SDL_KEYDOWN, SDLK_r), 540, 960), SdlEvents::Action::None);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(events.Handle(quit, 540, 960), SdlEvents::Action::Quit);
  Application::SetEscapeHandler(engine.Get(), nullptr);
  // Checked before any Step: Handle itself ran the handler, and only for the Escape key.
  EXPECT_EQ(escapes, 1);
  engine.Step();
  EXPECT_TRUE(Input::GetKeyDown(engine.Get(), KeyCode::F12));
  EXPECT_TRUE(Input::GetKeyDown(engine.Get(), KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyDown(engine.Get(), KeyCode::R));
}

TEST(SdlEventsTest, FocusPausesAndResumesTheApplicationOnceAndGameTimeStandsStillMeanwhile) {
  TestEngine engine;
  auto* probe = SceneObject::Create(engine.Get(), "Probe")->AddComponent<PauseProbe>();
  SdlEvents events(engine.Get());
  const Clock& clock = engine.Get().GetClock();
  // Losing focus and then being minimized is one absence, so the second event must not send
  // another pause notice.
  for (Uint8 e : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) events.Handle(Window(e), 540, 960);
  const double away = clock.gameTime;
  engine.Step(30);
  // Compared exactly, since a paused step must add nothing at all; the sum after the return gets a
  // small tolerance for rounding.
  EXPECT_EQ(clock.gameTime, away) << "the game stands still while the window is away";
  for (Uint8 e : {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_GAINED}) events.Handle(Window(e), 540, 960);
  engine.Step(30);
  EXPECT_NEAR(clock.gameTime, away + 30 * engine.FrameTime(), 1e-4);
  // Four window events give two notices, as the repeated loss and the repeated gain change
  // nothing.
  EXPECT_EQ(probe->notices, (std::vector<bool>{true, false}));
}
