// The frame pacer: how a frame's real time becomes engine steps, and that game time and physics
// keep pace with real time on a slow device.
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"
#include "support/test_engine.h"

TEST(FramePacerTest, SplitsAFramesRealTimeIntoBoundedSteps) {
  const struct {
    double elapsed;  // seconds since the frame before
    int count;
    float seconds;
  } cases[] = {
      {1.0 / 60, 1, 1.0f / 60},  // a fast device: one step of the frame's time
      {0.05, 1, 0.05f},          // the longest single step
      {0.1, 2, 0.05f},           // 10 frames a second
      {0.2, 4, 0.05f},           // 5 frames a second
      {0.12, 3, 0.04f},          // uneven: equal steps, none over the bound
      {0.25, 5, 0.05f},          // the most a frame catches up
      {0.5, 5, 0.05f},           // slower still: the rest is dropped
      {30.0, 5, 0.05f},          // a return after a long stall is not replayed
      {0.0, 1, 1.0f / 60},       // a clock that stood still
      {-1.0, 1, 1.0f / 60},      // or ran backwards
  };
  for (const auto& c : cases) {
    FramePacer pacer;
    const FramePacer::Steps first = pacer.Next(100);
    EXPECT_EQ(first.count, 1);
    EXPECT_FLOAT_EQ(first.seconds, 1.0f / 60) << "the first frame";
    const FramePacer::Steps steps = pacer.Next(100 + c.elapsed);
    EXPECT_EQ(steps.count, c.count) << c.elapsed;
    EXPECT_NEAR(steps.seconds, c.seconds, 1e-6) << c.elapsed;
  }
}

TEST(FramePacerTest, RestartMakesTheNextFrameAFirstOne) {
  FramePacer pacer;
  pacer.Next(1);
  pacer.Restart();
  const FramePacer::Steps steps = pacer.Next(9);
  EXPECT_EQ(steps.count, 1);
  EXPECT_FLOAT_EQ(steps.seconds, 1.0f / 60);
}

// A body dropped for two real seconds falls as far at 5 frames a second as at 60; below the bound
// game time runs slower than real time instead of in huge steps.
TEST(FramePacerTest, GameTimeAndPhysicsKeepPaceWithRealTimeDownToFiveFramesASecond) {
  const struct {
    double fps;
    double gameShare;  // game seconds per real second
  } cases[] = {{60, 1}, {30, 1}, {10, 1}, {5, 1}, {2, 0.5}};
  float fallenAt60 = 0;
  for (const auto& c : cases) {
    TestEngine engine;
    SceneObject* ball = SceneObject::Create(engine.Get(), "Ball");
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<RigidBody>();
    FramePacer pacer;
    const Clock& clock = engine.Get().GetClock();
    int frames = 0;
    for (double now = 0; now < 2 + 1e-9; now += 1 / c.fps, ++frames) {
      const FramePacer::Steps steps = pacer.Next(now);
      for (int i = 0; i < steps.count; ++i) engine.Get().Step(steps.seconds);
    }
    const double realSeconds = double(frames - 1) / c.fps;
    EXPECT_NEAR(clock.gameTime, 1.0 / 60 + realSeconds * c.gameShare, 0.02) << c.fps << " frames a second";
    const float fallen = -ball->GetTransform().Position().y;
    if (c.fps == 60) fallenAt60 = fallen;
    if (c.gameShare == 1) EXPECT_NEAR(fallen, fallenAt60, 0.03f * fallenAt60) << c.fps << " frames a second";
    else EXPECT_LT(fallen, 0.5f * fallenAt60) << "below the bound the fall is slower, not skipped";
  }
}
