#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics_scene.h"
#include "platform/content/resources.h"
#include "platform/instantiate.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/physics_world.h"
#include "support/test_engine.h"

namespace {
// Dead ragdolls toppling from a lean, each its own way and far from the others, on the levels'
// ground plane: what the falls come to, one figure per fall.
constexpr int FALLS = 24;
constexpr int FRAMES = 600;  // ten seconds at 60 frames a second

struct Fall {
  float settledAt = -1;  // since when every body sleeps
  float lastMoved = 0;   // the last time a body moved faster than 1 m/s
  float stretch = 0;     // the most a joint's pivot came apart on its two bodies
  Vector3 start{0}, hips{0}, head{0};
};

struct Pivot {
  const Transform* own;
  const Transform* other;
  Vector3 inOwn, inOther;
  float Gap() const { return Math::Distance(own->TransformPoint(inOwn), other->TransformPoint(inOther)); }
};

std::vector<Fall> FallAndSettle(int solverIterations) {
  TestEngine engine;
  if (solverIterations) PhysicsWorld::Of(engine.Get()).SetSolverIterations(solverIterations);
  SceneObject* ground = SceneObject::Create(engine.Get(), "Ground");
  ground->GetTransform().SetLocalScale(Vector3(6, 1, 6));
  ground->AddComponent<PlaneCollider>();
  SceneObject* prototype = engine.Get().GetResources().LoadTemplate("RagdollHumanoid");
  std::vector<ActiveRagdoll*> ragdolls;
  for (int i = 0; i < FALLS; ++i) {
    SceneObject* r = Instantiate(*prototype);
    const float way = i * 2 * Math::PI / FALLS;
    r->GetTransform().SetPositionAndRotation(Vector3((i % 6) * 6.0f - 15, 0, (i / 6) * 6.0f - 9),
                                             Math::AngleAxis(10.0f + 5 * (i % 3), Vector3(std::cos(way), 0, std::sin(way))));
    ragdolls.push_back(r->GetComponent<ActiveRagdoll>());
  }
  engine.Step(3);
  std::vector<Fall> falls(FALLS);
  std::vector<std::vector<Pivot>> pivots(FALLS);
  for (int i = 0; i < FALLS; ++i) {
    falls[i].start = ragdolls[i]->Bodies()[0]->Position();
    for (const CharacterJoint* j : ragdolls[i]->GetSceneObject().GetComponentsInChildren<CharacterJoint>()) {
      const Transform& own = j->GetTransform();
      const Transform& other = j->connectedBody->GetTransform();
      pivots[i].push_back({&own, &other, j->anchor, other.InverseTransformPoint(own.TransformPoint(j->anchor))});
    }
    ragdolls[i]->SetMappingWeight(1);
    ragdolls[i]->SetState(RagdollState::Dead);
  }
  for (int frame = 1; frame <= FRAMES; ++frame) {
    engine.Step();
    const float t = frame * engine.FrameTime();
    for (int i = 0; i < FALLS; ++i) {
      bool asleep = true;
      for (RigidBody* b : ragdolls[i]->Bodies()) {
        asleep = asleep && b->IsSleeping();
        if (glm::length(b->Velocity()) > 1) falls[i].lastMoved = t;
      }
      if (!asleep) falls[i].settledAt = -1;
      else if (falls[i].settledAt < 0) falls[i].settledAt = t;
      for (const Pivot& p : pivots[i]) falls[i].stretch = std::max(falls[i].stretch, p.Gap());
    }
  }
  for (int i = 0; i < FALLS; ++i) {
    const std::vector<RigidBody*> bodies = ragdolls[i]->Bodies();
    falls[i].hips = bodies[0]->Position();
    falls[i].head = bodies[2]->Position();
  }
  return falls;
}

struct Summary {
  float settle = 0, hips = 0, head = 0, travel = 0, stretch = 0;  // means over the falls
};

Summary Summarise(const std::vector<Fall>& falls) {
  Summary s;
  for (const Fall& f : falls) {
    s.settle += f.settledAt / FALLS;
    s.hips += f.hips.y / FALLS;
    s.head += f.head.y / FALLS;
    s.travel += Math::Distance(Vector3(f.hips.x, 0, f.hips.z), Vector3(f.start.x, 0, f.start.z)) / FALLS;
    s.stretch += f.stretch / FALLS;
  }
  return s;
}
}  // namespace

// The world's solver makes fewer passes than Bullet's default of ten: a fall must not show it. One
// fall differs from the next in its details whatever the solver (a hand lands left of the hip or
// right of it), so the falls are compared by what they come to over many of them.
TEST(RagdollSettle, DeadRagdollsFallAndSettleAsWithBulletsDefaultSolverPasses) {
  const std::vector<Fall> game = FallAndSettle(0);
  const std::vector<Fall> reference = FallAndSettle(10);
  for (const std::vector<Fall>* falls : {&game, &reference})
    for (const Fall& f : *falls) {
      ASSERT_GT(f.settledAt, 0) << "a ragdoll is still awake ten seconds after death";
      EXPECT_LE(f.settledAt, f.lastMoved + 2) << "a ragdoll lay still but awake for more than two seconds";
      EXPECT_LT(f.stretch, 0.12f) << "a joint came apart";
    }
  const Summary g = Summarise(game), r = Summarise(reference);
  EXPECT_NEAR(g.settle, r.settle, r.settle / 10) << "the time a fall takes to settle";
  // The same rest: lying on the ground (the hips and the head as low), as far from where it stood.
  EXPECT_NEAR(g.hips, r.hips, 0.03f);
  EXPECT_NEAR(g.head, r.head, 0.03f);
  EXPECT_NEAR(g.travel, r.travel, 0.05f);
  EXPECT_LT(g.stretch, r.stretch * 1.3f) << "the joints hold about as well";
}
