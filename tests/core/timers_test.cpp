// Deferred callbacks in game time on the one long-lived runner.
#include <gtest/gtest.h>

#include "core/timers.h"
#include "platform/content/scene_manager.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "support/test_engine.h"

// Each test has its own engine and moves it forward through Step and Advance, so a routine left
// running in one test does not reach the next.
class TimersTest : public ::testing::Test {
 protected:
  TestEngine engine;
};

TEST_F(TimersTest, WaitCallsAtOnceOnlyForTinyDelays) {
  struct Case {
    float delay;
    bool immediate;
  };
  // The limit lies between the two tiny values: 0.00001 still calls inside Wait, 0.00002 already
  // waits.
  for (Case c : {Case{0, true}, Case{0.00001f, true}, Case{0.00002f, false}, Case{0.5f, false}}) {
    int calls = 0;
    const CoroutineHandle h = Coroutines::Wait(engine.Get(), c.delay, [&] { ++calls; });
    EXPECT_EQ(calls, c.immediate ? 1 : 0) << c.delay;
    // A call made at once leaves nothing to stop, so the handle is empty.
    EXPECT_EQ(static_cast<bool>(h), !c.immediate) << c.delay;
    // The extra 0.05 leaves room for the frame in which the wait ends. The callback refers to
    // calls, which lives only for this iteration, so it has to fire before the iteration is over.
    engine.Advance(c.delay + 0.05f);
    EXPECT_EQ(calls, 1) << c.delay;
  }
}

TEST_F(TimersTest, WaitFiresInTheFirstFrameWithEnoughGameTime) {
  double firedAt = -1;
  const double start = Time::GameTimeAsDouble(engine.Get());
  Coroutines::Wait(engine.Get(), 0.5f, [&] { firedAt = Time::GameTimeAsDouble(engine.Get()); });
  engine.Advance(1);
  EXPECT_GE(firedAt - start, 0.5 - 1e-6);
  // The callback can come up to one frame late but not later; 1e-6 absorbs rounding.
  EXPECT_LT(firedAt - start, 0.5 + engine.FrameTime() + 1e-6);
}

TEST_F(TimersTest, WaitOneFrameNeverCallsInTheCurrentFrame) {
  int calls = 0;
  const auto frame = Time::FrameCount(engine.Get());
  std::uint64_t calledIn = 0;
  Coroutines::WaitOneFrame(engine.Get(), [&] {
    ++calls;
    calledIn = Time::FrameCount(engine.Get());
  });
  EXPECT_EQ(calls, 0);
  engine.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledIn, frame + 1);
}

TEST_F(TimersTest, PeriodicCallsRoundedCountTimesOnePeriodApart) {
  struct Case {
    float duration;
    int calls;
  };
  // The count is duration divided by period, with halves rounded to the even number: 2.5 gives 2
  // and 3.5 gives 4. 0.4 rounds to 0, which means no calls and an empty handle.
  for (Case c : {Case{0.4f, 0}, Case{2.5f, 2}, Case{3.5f, 4}, Case{1.0f, 1}}) {
    std::vector<double> at;
    const double start = Time::GameTimeAsDouble(engine.Get());
    const CoroutineHandle h = Coroutines::Periodic(engine.Get(), 1.0f, c.duration, [&] { at.push_back(Time::GameTimeAsDouble(engine.Get()) - start); });
    EXPECT_EQ(static_cast<bool>(h), c.duration >= 0.5f);
    // Longer than the four calls of the longest case, so that a surplus call would show up as
    // well.
    engine.Advance(5);
    ASSERT_EQ(static_cast<int>(at.size()), c.calls) << c.duration;
    // The first call comes after one full period, not at the start: entry 0 is near 1 second,
    // entry 1 near 2.
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], double(i + 1), 0.05) << c.duration;
  }
}

TEST_F(TimersTest, EndlessPeriodicRunsUntilStopped) {
  int calls = 0;
  const CoroutineHandle h = Coroutines::Periodic(engine.Get(), 1.0f, [&] { ++calls; });
  // Slightly more than three periods, so that the third call is surely due while the fourth is far
  // off.
  engine.Advance(3.01f);
  EXPECT_EQ(calls, 3);
  Coroutines::StopCoroutineRemotely(engine.Get(), h);
  engine.Advance(3);
  EXPECT_EQ(calls, 3);
  Coroutines::StopCoroutineRemotely(engine.Get(), h);  // stopping a stopped routine is harmless
  Coroutines::StopCoroutineRemotely(engine.Get(), {});
}

TEST_F(TimersTest, EveryFrameReportsGrowingProgressThenDoneOnce) {
  std::vector<float> progress;
  int done = 0;
  float lastBeforeDone = -1;
  Coroutines::EveryFrame(engine.Get(), 0.3f, [&](float p) { progress.push_back(p); }, [&] {
    ++done;
    // back() needs at least one per-frame call before done, which the call made inside EveryFrame
    // provides.
    lastBeforeDone = progress.back();
  });
  ASSERT_EQ(progress, std::vector<float>{0}) << "the first call comes inside EveryFrame";
  engine.Advance(1);
  EXPECT_EQ(done, 1);
  EXPECT_GE(lastBeforeDone, 1.0f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), lastBeforeDone) << "done comes right after the last per-frame call";
  // Only the final value reaches 1, so the routine ends in the first frame that gets there. That
  // value may lie above 1.
  EXPECT_LT(progress[progress.size() - 2], 1.0f);

  progress.clear();
  done = 0;
  Coroutines::EveryFrame(engine.Get(), 0, [&](float p) { progress.push_back(p); }, [&] { ++done; });
  // With no duration to divide by, the one reported progress is 0, and done follows without a
  // frame in between.
  EXPECT_EQ(progress, std::vector<float>{0});
  EXPECT_EQ(done, 1) << "a zero duration finishes inside the call";
}

TEST_F(TimersTest, StoppedBeforeItsWaitNeverCalls) {
  int calls = 0;
  const CoroutineHandle h = Coroutines::Wait(engine.Get(), 0.2f, [&] { ++calls; });
  // Lets one frame of the wait pass, so the stop hits a routine that is already under way.
  engine.Step();
  Coroutines::StopCoroutineRemotely(engine.Get(), h);
  engine.Advance(1);
  EXPECT_EQ(calls, 0);
}

TEST_F(TimersTest, LowerTimeScaleStretchesWaits) {
  int calls = 0;
  Time::SetTimeScale(engine.Get(), 0.25f);
  Coroutines::Wait(engine.Get(), 0.5f, [&] { ++calls; });
  // At scale 0.25 the wait of 0.5 takes 2 seconds of engine time. 1.9 gives 0.475 of game time,
  // too little; another 0.2 brings it to 0.525.
  engine.Advance(1.9f);
  EXPECT_EQ(calls, 0);
  engine.Advance(0.2f);
  EXPECT_EQ(calls, 1);
  Time::SetTimeScale(engine.Get(), 1);
}

TEST_F(TimersTest, RoutinesSurviveALevelChangeAndCallbacksFindTheirObjectGone) {
  SceneObject* levelObject = SceneObject::Create(engine.Get(), "Enemy");
  // The callback captures this handle and not the raw pointer, since the object is gone when it
  // runs. The handle then tests false and Get() returns null.
  Handle<SceneObject> enemy(levelObject);
  // foundEnemy starts true, so only the callback itself can make the last check pass.
  bool fired = false, foundEnemy = true;
  Coroutines::Wait(engine.Get(), 0.5f, [&] {
    fired = true;
    foundEnemy = static_cast<bool>(enemy);
    if (SceneObject* o = enemy.Get()) Destroy(o);
  });
  engine.Get().GetSceneManager().LoadScene("scenes/Level1");
  engine.Step();
  EXPECT_EQ(engine.Get().GetSceneManager().ActiveScenePath(), "scenes/Level1");
  EXPECT_NE(SceneObject::Find(engine.Get(), "Coroutines"), nullptr) << "the runner survives the load";
  engine.Advance(1);
  EXPECT_TRUE(fired);
  EXPECT_FALSE(foundEnemy);
}
