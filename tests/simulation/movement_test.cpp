// Walking, turning and jump arcs of move orders.
#include <gtest/gtest.h>

#include "platform/scene_object.h"
#include "simulation/jump_to_system.h"
#include "simulation/move_to_system.h"
#include "support/test_engine.h"

namespace {
// Checks the steps that carry out a move order on a bare object, without a character. A stub mover
// supplies fixed speeds, and the fixture points it at a fresh scene object before each test, since
// its transform pointer starts null. Tests advance the engine a frame, then call the ground step
// and, where height matters, the jump step after it. Some look at a single frame; the arc test
// follows a whole walk and compares its highest sample.
struct Walker : MoveInfo {
  Transform* t = nullptr;
  float speed = 2;
  float turn = 90;
  bool IsMoving() const override { return true; }
  float Speed() const override { return speed; }
  float RotationSpeed() const override { return turn; }
  Transform& MoveTransform() override { return *t; }
};

class MovementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = SceneObject::Create(engine.Get(), "Walker");
    walker.t = &object->GetTransform();
  }
  // Runs the two movement steps a frame at a time until arrival; returns the frames taken and the
  // highest point and where along the ground it was reached.
  struct Trace {
    int frames = 0;
    float peak = -1e9f;
    float peakProgress = 0;
  };
  // Samples height after both steps have run. The arrival frame leaves the loop first, so the end
  // position is not part of the peak.
  Trace Walk(const MoveTo& order) {
    Trace trace;
    // Divides the peak's distance below, so start and target must differ along the ground.
    const float total = glm::length(Vector2(order.Position.x - order.StartPoint.x, order.Position.z - order.StartPoint.z));
    for (; trace.frames < 10000; ++trace.frames) {
      engine.Step();
      // Moves along the ground before the jump step, which sets the height from progress there. On
      // arrival the jump step is skipped, so the final height must come from here.
      if (MoveToSystem::MoveAction(order, walker, *walker.t)) break;
      JumpToSystem::JumpAction(order, *walker.t);
      const Vector3 p = walker.t->Position();
      if (p.y > trace.peak) {
        trace.peak = p.y;
        trace.peakProgress = glm::length(Vector2(p.x - order.StartPoint.x, p.z - order.StartPoint.z)) / total;
      }
    }
    return trace;
  }
  TestEngine engine;
  SceneObject* object = nullptr;
  Walker walker;
};
}  // namespace

TEST_F(MovementTest, ArrivesExactlyAtTheTargetWithItsFacing) {
  const MoveTo order{{0, 0, 0}, {0, 0.5f, 0.01f}, {1, 0, 0}};
  engine.Step();
  EXPECT_TRUE(MoveToSystem::MoveAction(order, walker, *walker.t)) << "within one frame's step: arrives at once";
  EXPECT_EQ(walker.t->Position(), order.Position);
  EXPECT_NEAR(walker.t->Forward().x, 1, 1e-5f);
}

TEST_F(MovementTest, TurnsTowardTheFinalFacingAtItsTurningSpeed) {
  const MoveTo order{{0, 0, 0}, {0, 0, 10}, {1, 0, 0}};
  engine.Step();
  EXPECT_FALSE(MoveToSystem::MoveAction(order, walker, *walker.t));
  const float expected = walker.turn * engine.FrameTime();
  EXPECT_NEAR(Math::Angle(walker.t->Forward(), {0, 0, 1}), expected, 1e-3f);
  EXPECT_NEAR(walker.t->Position().z, walker.speed * engine.FrameTime(), 1e-5f);
}

TEST_F(MovementTest, LevelMovesNeverTouchTheHeight) {
  walker.t->SetPosition({0, 0.7f, 0});
  // The ground distance is 5, or 2.5 seconds at speed 2, so 30 frames end before arrival if a
  // frame is shorter than 1/12 s.
  const MoveTo order{{0, 0, 0}, {3, 0, 4}, {0, 0, 1}};
  for (int i = 0; i < 30; ++i) {
    engine.Step();
    MoveToSystem::MoveAction(order, walker, *walker.t);
    JumpToSystem::JumpAction(order, *walker.t);
    EXPECT_FLOAT_EQ(walker.t->Position().y, 0.7f);
  }
}

TEST_F(MovementTest, JumpArcsPeakWhereAndAsHighAsTheyShould) {
  struct Case {
    float height;
    float peakAbove;  // over the start
    float progress;
  };
  // The two arcs mirror each other: both rise 0.309 above the higher end, a quarter of the 6 units
  // away from it, at 4.5 units going up and 1.5 going down.
  for (Case c : {Case{2, 2.309f, 0.75f}, Case{-2, 0.309f, 0.25f}}) {
    walker.t->SetPosition({0, 0, 0});
    walker.speed = 0.5f;  // small steps, so the sampled peak is close to the true one
    const MoveTo order{{0, 0, 0}, {0, c.height, 6}, {0, 0, 1}};
    const Trace trace = Walk(order);
    EXPECT_NEAR(trace.peak, c.peakAbove, 0.01f) << c.height;
    EXPECT_NEAR(trace.peakProgress, c.progress, 0.01f) << c.height;
    EXPECT_EQ(walker.t->Position(), order.Position) << "ends exactly at the target height";
  }
}

TEST_F(MovementTest, ATargetStraightAboveTheStartIsTreatedAsReached) {
  walker.t->SetPosition({0, 0, 0});
  // Start and target share x and z, so a plain progress ratio would be 0 / 0.
  const MoveTo order{{0, 0, 0}, {0, 3, 0}, {0, 0, 1}};
  JumpToSystem::JumpAction(order, *walker.t);
  EXPECT_FLOAT_EQ(walker.t->Position().y, 3) << "no progress along the ground to measure: the target height";
}

TEST_F(MovementTest, AZeroFacingKeepsTheCurrentRotation) {
  walker.t->SetRotation(Math::Euler({0, 30, 0}));
  const Quaternion before = walker.t->Rotation();
  // Close enough to arrive in one step, which is where a facing would otherwise be applied at
  // once.
  const MoveTo order{{0, 0, 0}, {0, 0, 0.001f}, {0, 0, 0}};
  engine.Step();
  EXPECT_TRUE(MoveToSystem::MoveAction(order, walker, *walker.t));
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(before, walker.t->Rotation())), 1, 1e-6f);
}
