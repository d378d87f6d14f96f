// The engine pause: what stands still, what runs always, and the real-time timer forms.
#include <gtest/gtest.h>

#include "core/events.h"
#include "core/timers.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "support/test_engine.h"

namespace {
// Counts the three things a pause can hold back, separately, so a test can tell updates that
// stopped from routines that stopped.
class Counter : public Component {
  RS_REFLECT(Counter, Component)

 public:
  int updates = 0, lateUpdates = 0, routineSteps = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
  Routine Tick() {
    for (;;) {
      // Waits before it counts, so starting the routine adds nothing and routineSteps grows only
      // with frames that resume it.
      co_await NextFrame{};
      ++routineSteps;
    }
  }
};

class PauseTest : public ::testing::Test {
 protected:
  // Lifts the pause while the engine still exists, also when a failed assertion has cut the test
  // short.
  void TearDown() override { GlobalEvents::Of(engine.Get()).SetGamePaused(false); }
  Counter* Make(const char* name, ProcessMode mode, Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(engine.Get(), name, parent);
    // The mode is in place before the component is added and its routine started, so both begin
    // under it.
    o->SetProcessMode(mode);
    auto* c = o->AddComponent<Counter>();
    c->StartRoutine(c->Tick());
    return c;
  }
  TestEngine engine;
};
}  // namespace

TEST_F(PauseTest, PausableObjectsStandStillAndAlwaysObjectsRun) {
  SceneObject* ui = SceneObject::Create(engine.Get(), "Windows");
  ui->SetProcessMode(ProcessMode::Always);
  Counter* level = Make("Level", ProcessMode::Inherit);
  Counter* window = Make("Window", ProcessMode::Inherit, &ui->GetTransform());
  Counter* pinned = Make("Pinned", ProcessMode::Pausable, &ui->GetTransform());
  engine.Step();
  GlobalEvents::Of(engine.Get()).SetGamePaused(true);
  // The checks compare with these values instead of fixed numbers, so they do not depend on how
  // many updates the frame before the pause gave.
  const int levelUpdates = level->updates, levelSteps = level->routineSteps, pinnedUpdates = pinned->updates;
  const int windowUpdates = window->updates, windowSteps = window->routineSteps;
  engine.Step(5);
  EXPECT_EQ(level->updates, levelUpdates);
  EXPECT_EQ(level->routineSteps, levelSteps) << "routines of paused objects wait";
  EXPECT_EQ(pinned->updates, pinnedUpdates) << "a pausable child of an always parent pauses";
  EXPECT_EQ(window->updates, windowUpdates + 5) << "a child that inherits from an always root runs";
  EXPECT_EQ(window->lateUpdates, window->updates);
  EXPECT_EQ(window->routineSteps, windowSteps + 5);
  GlobalEvents::Of(engine.Get()).SetGamePaused(false);
  engine.Step();
  // One more than before the pause, not six: the five frames missed are not made up for
  // afterwards.
  EXPECT_EQ(level->updates, levelUpdates + 1);
  EXPECT_EQ(level->routineSteps, levelSteps + 1);
}

TEST_F(PauseTest, GameTimeAndPhysicsStandStillWhileRealTimeGoesOn) {
  SceneObject* ball = SceneObject::Create(engine.Get(), "Ball");
  ball->AddComponent<SphereCollider>();
  RigidBody* body = ball->AddComponent<RigidBody>();
  // Nothing lies under the ball, so after these frames it is falling and would visibly move if
  // physics went on during the pause.
  engine.Step(10);
  const float y = ball->GetTransform().Position().y;
  const double gameTime = Time::GameTimeAsDouble(engine.Get()), realTime = Time::RealtimeSinceStartup(engine.Get());
  GlobalEvents::Of(engine.Get()).SetGamePaused(true);
  engine.Step(30);
  // Exact equality is meant: paused game time must not creep at all. Real time is a sum of 30
  // frame lengths, so it gets a small tolerance.
  EXPECT_EQ(Time::GameTimeAsDouble(engine.Get()), gameTime);
  EXPECT_EQ(Time::DeltaTime(engine.Get()), 0.0f);
  EXPECT_NEAR(Time::RealtimeSinceStartup(engine.Get()) - realTime, 30 * engine.FrameTime(), 1e-4);
  EXPECT_EQ(ball->GetTransform().Position().y, y) << "the body does not fall while paused";
  // Read while still paused. The speed afterwards must be lower still, that is, further downwards,
  // so the fall goes on from here.
  const Vector3 v = body->Velocity();
  GlobalEvents::Of(engine.Get()).SetGamePaused(false);
  engine.Step(10);
  EXPECT_LT(ball->GetTransform().Position().y, y);
  EXPECT_LT(body->Velocity().y, v.y);
}

TEST(PauseTimers, GameTimeWaitsWaitAndRealTimeFormsRunThroughThePauseAndAZeroTimeScale) {
  struct Case {
    const char* name;
    bool paused;
    float timeScale;
  };
  for (const Case& c : {Case{"paused", true, 1}, Case{"zero time scale", false, 0}}) {
    SCOPED_TRACE(c.name);
    TestEngine caseEngine;
    bool gameWait = false, realWait = false, realDone = false;
    float lastProgress = -1;
    Coroutines::Wait(caseEngine.Get(), 0.2f, [&] { gameWait = true; });
    Coroutines::WaitRealtime(caseEngine.Get(), 0.2f, [&] { realWait = true; });
    Coroutines::EveryFrameRealtime(caseEngine.Get(), 0.3f, [&](float t) { lastProgress = t; }, [&] { realDone = true; });
    GlobalEvents::Of(caseEngine.Get()).SetGamePaused(c.paused);
    Time::SetTimeScale(caseEngine.Get(), c.timeScale);
    // A quarter of a second is past the 0.2 s waits but short of the 0.3 s run, whose progress is
    // then about 0.83. The next 0.1 s takes it to 0.35 s, so it finishes with a progress of at
    // least 1.
    caseEngine.Advance(0.25f);
    EXPECT_FALSE(gameWait);
    EXPECT_TRUE(realWait);
    EXPECT_FALSE(realDone);
    EXPECT_GT(lastProgress, 0.7f);
    caseEngine.Advance(0.1f);
    EXPECT_TRUE(realDone);
    EXPECT_GE(lastProgress, 1.0f);
    GlobalEvents::Of(caseEngine.Get()).SetGamePaused(false);
    Time::SetTimeScale(caseEngine.Get(), 1);
    // Game time has stood still since the wait began, so these 0.25 s alone must cover its 0.2 s.
    caseEngine.Advance(0.25f);
    EXPECT_TRUE(gameWait) << "the game-time wait goes on once time moves again";
    GlobalEvents::Of(caseEngine.Get()).SetGamePaused(false);
  }
}

namespace {
int g_raised = 0;
bool g_last = false;
// Subscribed as a template argument, so it can carry no state of its own and reports through the
// two globals.
void OnPaused(bool p) {
  ++g_raised;
  g_last = p;
}
}  // namespace

TEST_F(PauseTest, SetGamePausedKeepsTheFlagAndRaisesEveryTime) {
  g_raised = 0;
  GlobalEvents::Of(engine.Get()).OnPaused.Subscribe<&OnPaused>();
  GlobalEvents::Of(engine.Get()).SetGamePaused(true);
  // The flag does not change with this call, yet the event is raised again, which makes the count
  // 2.
  GlobalEvents::Of(engine.Get()).SetGamePaused(true);
  EXPECT_EQ(g_raised, 2);
  EXPECT_TRUE(g_last);
  EXPECT_TRUE(GlobalEvents::Of(engine.Get()).IsPaused());
  EXPECT_TRUE(engine.Get().IsPaused());
  GlobalEvents::Of(engine.Get()).SetGamePaused(false);
  EXPECT_FALSE(engine.Get().IsPaused());
  // Has to come before TearDown, whose own SetGamePaused call would otherwise raise the event into
  // this function again.
  GlobalEvents::Of(engine.Get()).OnPaused.Unsubscribe<&OnPaused>();
}

TEST_F(PauseTest, EachPauseSourceHoldsItsOwnPause) {
  Engine& e = engine.Get();
  e.SetPaused(Engine::PauseSource::Game, true);
  e.SetPaused(Engine::PauseSource::Host, true);
  // Releasing one source leaves the other's pause in force; the engine runs again only when
  // neither holds one.
  e.SetPaused(Engine::PauseSource::Game, false);
  EXPECT_TRUE(e.IsPaused());
  e.SetPaused(Engine::PauseSource::Host, false);
  EXPECT_FALSE(e.IsPaused());
}
