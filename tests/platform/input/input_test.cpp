/*
 * Drives Input the way a player would: events are queued, the next Step makes them current, and
 * the test or a component's Update then reads the result. Down and up answers last for one step,
 * while the held state and the pointer position stay until another event changes them. A module in
 * the UserInterface slot can mark pointer events as handled in PollInput, which hides them from
 * the unhandled query but not from the raw ones. Reading before the Step shows the frame before.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/scene_object.h"
#include "support/test_engine.h"

namespace {
// Reads the pointer in Update, as the game's fire control does.
class ReleaseProbe : public Component {
 public:
  std::vector<Vector2> releases;
  // Works once: Update clears it as it queues the tap, or a new tap would follow in every frame.
  bool queueTapInUpdate = false;
  void Update() override {
    if (Input::GetMouseButtonUp(GetEngine(), 0)) releases.push_back(Input::MousePosition(GetEngine()));
    if (queueTapInUpdate) {
      queueTapInUpdate = false;
      Input::QueueTap(GetEngine(), {5, 5});
    }
  }
};
}  // namespace

TEST(InputTest, TapIsPressAndReleaseInTheNextFrameOnly) {
  TestEngine engine;
  Input::QueueTap(engine.Get(), {120, 40});
  EXPECT_FALSE(Input::GetMouseButtonUp(engine.Get(), 0)) << "queued events wait for the next frame";
  engine.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(engine.Get(), 0));
  // Press and release both fall in this frame, so down and up are true together, while the held
  // state, taken after both events, is already false.
  EXPECT_TRUE(Input::GetMouseButtonUp(engine.Get(), 0));
  EXPECT_FALSE(Input::GetMouseButton(engine.Get(), 0));
  EXPECT_EQ(Input::MousePosition(engine.Get()), Vector2(120, 40));
  ASSERT_EQ(Input::PointerEvents(engine.Get()).size(), 2u);
  EXPECT_EQ(Input::PointerEvents(engine.Get())[0].kind, PointerEvent::Kind::Press);
  EXPECT_FALSE(Input::GetMouseButtonDown(engine.Get(), 1)) << "only the primary pointer exists";
  engine.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(engine.Get(), 0));
  EXPECT_FALSE(Input::GetMouseButtonUp(engine.Get(), 0));
  EXPECT_TRUE(Input::PointerEvents(engine.Get()).empty());
  EXPECT_EQ(Input::MousePosition(engine.Get()), Vector2(120, 40)) << "the position stays where the pointer left";
}

TEST(InputTest, DragAcrossFramesHoldsThenReleasesWhereItEnds) {
  TestEngine engine;
  // One queued event and what Input should report after the step that takes it. The rows share one
  // engine, so each builds on the state left by the row before: the last release finds nothing
  // held and gives no up.
  struct Step {
    PointerEvent::Kind kind;
    Vector2 at;
    bool down, held, up;
  };
  const Step steps[] = {{PointerEvent::Kind::Press, {10, 10}, true, true, false},
                        {PointerEvent::Kind::Move, {30, 50}, false, true, false},
                        {PointerEvent::Kind::Press, {31, 50}, false, true, false},  // a second press while held is no new press
                        {PointerEvent::Kind::Release, {40, 60}, false, false, true},
                        {PointerEvent::Kind::Release, {40, 60}, false, false, false}};
  for (const Step& s : steps) {
    Input::QueuePointer(engine.Get(), s.kind, s.at);
    engine.Step();
    EXPECT_EQ(Input::GetMouseButtonDown(engine.Get(), 0), s.down);
    EXPECT_EQ(Input::GetMouseButton(engine.Get(), 0), s.held);
    EXPECT_EQ(Input::GetMouseButtonUp(engine.Get(), 0), s.up);
    // The position follows events that change no button too: the second press moves it to (31, 50)
    // without counting as a press.
    EXPECT_EQ(Input::MousePosition(engine.Get()), s.at);
  }
}

TEST(InputTest, ComponentsSeeTapsQueuedDuringAFrameInTheNextOne) {
  TestEngine engine;
  auto* probe = SceneObject::Create(engine.Get(), "Probe")->AddComponent<ReleaseProbe>();
  Input::QueueTap(engine.Get(), {200, 300});
  engine.Step();
  ASSERT_EQ(probe->releases.size(), 1u);
  EXPECT_EQ(probe->releases[0], Vector2(200, 300));
  // Update queues the tap when this frame's events are already settled, so the count stays at 1
  // after this step and (5, 5) arrives with the one after.
  probe->queueTapInUpdate = true;
  engine.Step();
  EXPECT_EQ(probe->releases.size(), 1u);
  engine.Step();
  ASSERT_EQ(probe->releases.size(), 2u);
  EXPECT_EQ(probe->releases[1], Vector2(5, 5));
}

TEST(InputTest, KeysGoDownStayHeldAndComeUp) {
  TestEngine engine;
  Input::QueueKey(engine.Get(), KeyCode::F12, true);
  engine.Step();
  EXPECT_TRUE(Input::GetKeyDown(engine.Get(), KeyCode::F12));
  EXPECT_TRUE(Input::GetKey(engine.Get(), KeyCode::F12));
  EXPECT_FALSE(Input::GetKeyDown(engine.Get(), KeyCode::Escape));
  // No key event is queued for this step: the down answer ends by itself, but the key counts as
  // held until its release is queued.
  engine.Step();
  EXPECT_FALSE(Input::GetKeyDown(engine.Get(), KeyCode::F12));
  EXPECT_TRUE(Input::GetKey(engine.Get(), KeyCode::F12));
  Input::QueueKey(engine.Get(), KeyCode::F12, false);
  engine.Step();
  EXPECT_TRUE(Input::GetKeyUp(engine.Get(), KeyCode::F12));
  EXPECT_FALSE(Input::GetKey(engine.Get(), KeyCode::F12));
}

namespace {
// Stands for the user interface: takes every gesture that starts on the left half of the screen.
class LeftHalfTaker : public EngineModule {
 public:
  explicit LeftHalfTaker(Engine& engine) : _engine(engine) {}
  ModuleSlot Slot() const override { return ModuleSlot::UserInterface; }
  void PollInput() override {
    // Taken by reference, so that setting handled changes Input's own events and not a copy.
    for (PointerEvent& e : Input::PointerEventsToRoute(_engine)) {
      // Only a press decides; moves and releases repeat its decision. A press at x = 40 is taken
      // and its release at x = 160 with it, while a press at exactly 100 is left to the game.
      if (e.kind == PointerEvent::Kind::Press) _taken = e.position.x < 100;
      e.handled = _taken;
    }
  }

 private:
  Engine& _engine;
  // Kept between frames, so that a gesture lasting several of them has one owner throughout.
  bool _taken = false;
};

class UnhandledProbe : public Component {
 public:
  std::vector<Vector2> taps;
  void Update() override {
    // The position is used only when the call returns true.
    if (Vector2 p; Input::GetUnhandledPointerUp(GetEngine(), &p)) taps.push_back(p);
  }
};
}  // namespace

TEST(InputTest, GameplaySeesOnlyTheTapsTheInterfaceLeft) {
  TestEngine engine;
  LeftHalfTaker taker(engine.Get());
  engine.Get().AddModule(&taker);
  auto* probe = SceneObject::Create(engine.Get(), "Probe")->AddComponent<UnhandledProbe>();
  Input::QueueTap(engine.Get(), {40, 10});
  engine.Step();
  Input::QueueTap(engine.Get(), {150, 10});
  engine.Step();
  // A gesture that began on the interface stays its own, wherever it is released.
  Input::QueuePointer(engine.Get(), PointerEvent::Kind::Press, {40, 10});
  Input::QueuePointer(engine.Get(), PointerEvent::Kind::Release, {160, 10});
  engine.Step();
  // The tap at 40 and the drag from 40 to 160 were both taken, which leaves the tap at 150 alone.
  EXPECT_EQ(probe->taps, (std::vector<Vector2>{{150, 10}}));
  EXPECT_TRUE(Input::GetMouseButtonUp(engine.Get(), 0)) << "the raw pointer still reports every release";
  // The module is a local that is destroyed before the engine, so the engine must let go of it
  // first.
  engine.Get().RemoveModule(&taker);
}
