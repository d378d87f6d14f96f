#include <gtest/gtest.h>

#include <algorithm>

#include "physics_scene.h"
#include "platform/content/resources.h"
#include "platform/instantiate.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/physics.h"
#include "platform/time.h"
#include "support/test_engine.h"

namespace {
struct Humanoid {
  SceneObject* root;
  ActiveRagdoll* ragdoll;
  Transform& Bone(const char* path) const { return *root->GetTransform().Find(path); }
};

Humanoid Spawn(TestEngine& engine, const Vector3& at = Vector3(0)) {
  SceneObject* prototype = engine.Get().GetResources().LoadTemplate("RagdollHumanoid");
  SceneObject* root = Instantiate(*prototype);
  root->GetTransform().SetPosition(at);
  return {root, root->GetComponent<ActiveRagdoll>()};
}

constexpr const char* BONES[] = {"Hips", "Hips/Spine", "Hips/Spine/Head", "Hips/Spine/LeftUpperArm",
                                 "Hips/Spine/LeftUpperArm/LeftLowerArm", "Hips/LeftUpperLeg/LeftLowerLeg"};
}  // namespace

TEST(ActiveRagdoll, TheHumanoidHasElevenJointedBodiesHipsFirst) {
  TestEngine engine;
  MakeGround(engine.Get());
  Humanoid h = Spawn(engine);
  engine.Step(2);
  const std::vector<RigidBody*> bodies = h.ragdoll->Bodies();
  ASSERT_EQ(bodies.size(), 11u);
  EXPECT_EQ(&bodies[0]->GetTransform(), &h.Bone("Hips"));
  const auto joints = h.root->GetComponentsInChildren<CharacterJoint>();
  ASSERT_EQ(joints.size(), 10u);
  for (CharacterJoint* j : joints) EXPECT_TRUE(j->IsBuilt());
  for (RigidBody* b : bodies) EXPECT_EQ(b->Ragdoll(), h.ragdoll);
}

TEST(ActiveRagdoll, ADeadRagdollCollapsesWithinItsJointLimits) {
  TestEngine engine;
  MakeGround(engine.Get());
  Humanoid h = Spawn(engine);
  h.ragdoll->SetMappingWeight(1);
  engine.Step();
  const float hipsStanding = h.Bone("Hips").Position().y;
  h.ragdoll->SetState(RagdollState::Dead);
  engine.Advance(2);
  EXPECT_LT(h.Bone("Hips/Spine/Head").Position().y, hipsStanding);
  EXPECT_GT(h.Bone("Hips/Spine/Head").Position().y, 0);  // on the ground, not through it
  // The joints hold the limbs together: the head stays near the spine.
  EXPECT_LT(Math::Distance(h.Bone("Hips/Spine/Head").Position(), h.Bone("Hips/Spine").Position()), 0.6f);
  EXPECT_LT(Math::Distance(h.Bone("Hips/LeftUpperLeg/LeftLowerLeg").Position(), h.Bone("Hips/LeftUpperLeg").Position()), 0.6f);
}

TEST(ActiveRagdoll, AnAliveRagdollAtFullPinHoldsItsPose) {
  TestEngine engine;
  MakeGround(engine.Get());
  Humanoid h = Spawn(engine);
  h.ragdoll->SetMappingWeight(1);
  std::vector<Vector3> start;
  for (const char* b : BONES) start.push_back(h.Bone(b).Position());
  engine.Advance(2);
  for (std::size_t i = 0; i < start.size(); ++i) EXPECT_LT(Math::Distance(h.Bone(BONES[i]).Position(), start[i]), 0.02f) << BONES[i];

  // The pose follows the character when it walks, bodies included.
  h.root->GetTransform().SetPosition(Vector3(0, 0, 0.5f));
  engine.Advance(0.5f);
  EXPECT_NEAR(h.Bone("Hips/Spine/Head").Position().z, 0.5f, 0.03f);
  EXPECT_NEAR(h.ragdoll->Bodies()[2]->WorldCenterOfMass().z, 0.5f, 0.03f);
}

TEST(ActiveRagdoll, MappingWeightBlendsWhatIsSeenBetweenAnimationAndBodies) {
  TestEngine engine;
  MakeGround(engine.Get());
  Humanoid h = Spawn(engine);
  const Vector3 animatedHead = h.Bone("Hips/Spine/Head").Position();
  h.ragdoll->SetState(RagdollState::Dead);
  h.ragdoll->SetMappingWeight(0);
  engine.Advance(2);
  EXPECT_LT(Math::Distance(h.Bone("Hips/Spine/Head").Position(), animatedHead), 1e-4f);  // pure animation

  RigidBody* headBody = h.ragdoll->Bodies()[2];
  auto bodyHead = [&] { return headBody->Position(); };
  for (float mapping : {1.0f, 0.5f}) {
    h.ragdoll->SetMappingWeight(mapping);
    engine.Step();
    const Vector3 expected = Math::Lerp(animatedHead, bodyHead(), mapping);
    EXPECT_LT(Math::Distance(h.Bone("Hips/Spine/Head").Position(), expected), 0.02f) << mapping;
  }
  EXPECT_GT(Math::Distance(bodyHead(), animatedHead), 0.5f);  // the body did fall meanwhile
}

TEST(ActiveRagdoll, ARagdollSetAliveAfterAFallStandsUpInTheAnimatedPoseAgain) {
  TestEngine engine;
  MakeGround(engine.Get());
  Humanoid h = Spawn(engine);
  h.ragdoll->SetMappingWeight(1);
  const Vector3 animatedHead = h.Bone("Hips/Spine/Head").Position();
  h.ragdoll->SetState(RagdollState::Dead);
  engine.Advance(3);
  ASSERT_LT(h.Bone("Hips/Spine/Head").Position().y, 0.6f);

  h.ragdoll->SetState(RagdollState::Alive);
  const float rise = 3;
  for (float t = 0; t < rise; t += engine.FrameTime()) {
    h.ragdoll->SetPinWeight(t / rise);
    engine.Step();
  }
  h.ragdoll->SetPinWeight(1);
  engine.Advance(0.5f);
  EXPECT_LT(Math::Distance(h.Bone("Hips/Spine/Head").Position(), animatedHead), 0.05f);
}

TEST(ActiveRagdoll, ADisabledRagdollIsPurelyAnimatedAndItsBodiesFollowTheBones) {
  TestEngine engine;
  MakeGround(engine.Get());
  Humanoid h = Spawn(engine);
  h.ragdoll->SetMode(RagdollMode::Disabled);
  h.ragdoll->SetState(RagdollState::Dead);
  h.ragdoll->SetMappingWeight(1);
  engine.Advance(1);
  EXPECT_NEAR(h.Bone("Hips/Spine/Head").Position().y, 1.55f, 1e-4f);  // no physics on show

  h.root->GetTransform().SetPosition(Vector3(3, 0, 0));
  engine.Step(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(engine.Get(), Ray{Vector3(3, 1.67f, -2), Vector3(0, 0, 1)}, 5, Physics::ALL_LAYERS, hit));
  EXPECT_EQ(&hit.collider->GetTransform(), &h.Bone("Hips/Spine/Head"));

  // Made active, the same bodies drop.
  h.ragdoll->SetMode(RagdollMode::Active);
  engine.Advance(2);
  EXPECT_LT(h.Bone("Hips/Spine/Head").Position().y, 1.0f);
}

TEST(ActiveRagdoll, PlacingABoneOfAnActiveRagdollMovesItsBody) {
  TestEngine engine;
  MakeGround(engine.Get());
  Humanoid h = Spawn(engine);
  h.ragdoll->SetMappingWeight(1);
  h.ragdoll->SetState(RagdollState::Dead);
  engine.Advance(2);
  // Bring the root under the body, then put the hips back where they lay.
  Transform& hips = h.Bone("Hips");
  const Vector3 lying = hips.Position();
  const Quaternion lyingRotation = hips.Rotation();
  h.root->GetTransform().SetPosition(Vector3(lying.x, 0, lying.z));
  hips.SetPositionAndRotation(lying, lyingRotation);
  engine.Step();
  EXPECT_LT(Math::Distance(hips.Position(), lying), 0.02f);
  EXPECT_LT(h.Bone("Hips/Spine/Head").Position().y, 0.6f);  // the rest of the body lies still
}

TEST(ActiveRagdoll, DeadRagdollsComeToRestAndSleepSoonAfter) {
  TestEngine engine;
  MakeGround(engine.Get());
  std::vector<Humanoid> fallen;
  for (int i = 0; i < 3; ++i) fallen.push_back(Spawn(engine, Vector3(i * 3.0f, 0, 0)));
  engine.Step(3);
  for (Humanoid& h : fallen) {
    h.ragdoll->SetMappingWeight(1);
    h.ragdoll->SetState(RagdollState::Dead);
  }
  // However a body falls (one may sit up and topple later), it sleeps within two and a half seconds
  // of its last movement faster than the sleeping speed, and every one within eight seconds of death.
  // (A limb crumpled under a body that died standing trembles a little longer with the world's five
  // solver passes than with ten: the longest here is 2.1 s against 1.7 s.)
  constexpr float MOVING = 1;  // m/s
  constexpr float TICK = 0.1f;
  std::vector<float> lastMoved(fallen.size(), 0), asleepAt(fallen.size(), -1);
  for (float t = TICK; t < 8 + TICK / 2; t += TICK) {
    engine.Advance(TICK);
    for (std::size_t i = 0; i < fallen.size(); ++i) {
      bool sleeping = true;
      for (RigidBody* b : fallen[i].ragdoll->Bodies()) {
        sleeping &= b->IsSleeping();
        if (glm::length(b->Velocity()) > MOVING) lastMoved[i] = t;
      }
      if (sleeping && asleepAt[i] < 0) asleepAt[i] = t;
    }
  }
  for (std::size_t i = 0; i < fallen.size(); ++i) {
    ASSERT_GE(asleepAt[i], 0) << "ragdoll " << i << " is still awake 8 s after death";
    EXPECT_LE(asleepAt[i], lastMoved[i] + 2.5f + TICK / 2) << "ragdoll " << i << " last moved at " << lastMoved[i] << " s";
    for (RigidBody* b : fallen[i].ragdoll->Bodies()) EXPECT_TRUE(b->IsSleeping()) << b->GetSceneObject().Name() << " woke again";
  }
}

TEST(ActiveRagdoll, AnAsleepDeadRagdollStillShowsItsBodiesWhenTheObjectAboveThemMoves) {
  TestEngine engine;
  MakeGround(engine.Get());
  Humanoid h = Spawn(engine);
  h.ragdoll->SetMappingWeight(1);
  h.ragdoll->SetState(RagdollState::Dead);
  engine.Advance(6);
  const std::vector<RigidBody*> bodies = h.ragdoll->Bodies();
  for (RigidBody* b : bodies) ASSERT_TRUE(b->IsSleeping()) << b->GetSceneObject().Name();
  std::vector<Vector3> lying;
  for (RigidBody* b : bodies) lying.push_back(b->Position());
  // The bones' parent moves; the bodies lie where they are, and so do the bones that show them.
  h.root->GetTransform().SetPosition(h.root->GetTransform().Position() + Vector3(1, 0, 0.5f));
  engine.Step(2);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(bodies[i]->GetSceneObject().Name());
    EXPECT_TRUE(bodies[i]->IsSleeping());
    EXPECT_LT(Math::Distance(bodies[i]->GetTransform().Position(), lying[i]), 1e-3f);
  }
}

TEST(ActiveRagdoll, APinnedUnshownRagdollsBodiesTakeTheLatestAnimatedPoseAtEachStep) {
  // The animated world poses are worked out only when a step needs them, and the bodies are placed
  // once per animated pose: frames that step no physics (at 150 frames a second two in three) must
  // not leave the bodies behind, nor frames that step it twice or three times (at 20). A ball lies
  // beside its way, so that its bodies are not parked.
  for (const float fps : {150.0f, 20.0f}) {
    SCOPED_TRACE(fps);
    TestEngine engine(RAILSHOT_CONTENT_DIR, fps);
    MakeGround(engine.Get());
    MakeBall(engine.Get(), "Ball", Vector3(1.5f, 0.5f, 1));
    Humanoid h = Spawn(engine);
    h.ragdoll->SetMappingWeight(0);
    ASSERT_TRUE(h.ragdoll->FollowsAnimation());
    engine.Step(3);
    RigidBody& head = *h.ragdoll->Bodies()[2];
    ASSERT_EQ(&head.GetTransform(), &h.Bone("Hips/Spine/Head"));
    int stepped = 0;
    for (int f = 1; f <= 30; ++f) {
      const Vector3 shownBefore = h.Bone("Hips/Spine/Head").Position();  // the pose the next steps take
      const int steps = PhysicsWorld::Of(engine.Get()).Stats().steps;
      h.root->GetTransform().SetPosition(Vector3(0.1f * f, 0, 0));
      engine.Step();
      if (PhysicsWorld::Of(engine.Get()).Stats().steps == steps) continue;
      ++stepped;
      EXPECT_LT(Math::Distance(head.Position(), shownBefore), 1e-4f) << "frame " << f;
    }
    EXPECT_GE(stepped, 8);
    EXPECT_FALSE(h.ragdoll->BodiesParked());
  }
}

TEST(ActiveRagdoll, ShownBonesSitOnTheirBodiesUnderAScaledTurnedCharacter) {
  // A bone below a shown bone takes its local pose from its parent's shown pose: the scale and the
  // turn above must come out of it as they do through the matrices.
  TestEngine engine;
  MakeGround(engine.Get());
  Humanoid h = Spawn(engine);
  h.root->GetTransform().SetLocalScale(Vector3(1.5f));
  h.root->GetTransform().SetLocalEulerAngles({0, 40, 0});
  h.ragdoll->SetMappingWeight(1);
  engine.Step(2);
  h.ragdoll->SetState(RagdollState::Dead);
  for (int f = 0; f < 30; ++f) {
    engine.Step();
    for (RigidBody* b : h.ragdoll->Bodies()) {
      SCOPED_TRACE(b->GetSceneObject().Name());
      const Transform& t = b->GetTransform();
      ASSERT_LT(Math::Distance(t.Position(), b->Position()), 1e-4f) << "frame " << f;
      ASSERT_GT(std::abs(glm::dot(t.Rotation(), b->Rotation())), 1 - 1e-6f) << "frame " << f;
    }
  }
}

TEST(ActiveRagdoll, ItsBonesMeetOnlyOtherBodiesUntilItLetsThemGo) {
  TestEngine engine;
  MakeGround(engine.Get());
  Humanoid h = Spawn(engine, Vector3(0, 0.2f, 0));
  h.ragdoll->SetState(RagdollState::Dead);
  engine.Advance(1);
  // Neighbouring bones overlap where they join, but their ragdoll keeps them apart: only the ground.
  const int withRagdoll = PhysicsWorld::Of(engine.Get()).Stats().pairs;
  EXPECT_LE(withRagdoll, 11);
  h.ragdoll->SetEnabled(false);  // lets its bodies go
  engine.Advance(Time::FixedDeltaTime(engine.Get()));  // the next step finds their pairs
  EXPECT_GT(PhysicsWorld::Of(engine.Get()).Stats().pairs, withRagdoll) << "bodies no ragdoll holds meet each other";
}

TEST(ActiveRagdoll, HeldOnItsAnimationItMeetsTheStaticWorldOnlyInBattle) {
  // Sunk a little into the ground, so that its feet touch it; a kinematic ball likewise beside it.
  for (RagdollMode mode : {RagdollMode::Active, RagdollMode::Disabled}) {
    SCOPED_TRACE(mode == RagdollMode::Active ? "in battle" : "switched off");
    TestEngine engine;
    auto* onGround = MakeGround(engine.Get())->AddComponent<NoticeRecorder>();
    Humanoid h = Spawn(engine, Vector3(0, -0.1f, 0));
    h.ragdoll->SetMappingWeight(0);
    h.ragdoll->SetMode(mode);
    SceneObject* ball = MakeBall(engine.Get(), "Ball", Vector3(3, 0.4f, 0));
    ball->GetComponent<RigidBody>()->SetIsKinematic(true);
    engine.Advance(0.5f);
    ASSERT_TRUE(h.ragdoll->FollowsAnimation());
    std::vector<SceneObject*> met;
    for (const NoticeRecorder::Contact& c : onGround->collisions) met.push_back(c.otherObject);
    EXPECT_EQ(std::count(met.begin(), met.end(), ball), 0) << "two bodies the simulation does not move";
    const bool feet = std::any_of(met.begin(), met.end(), [&](SceneObject* o) {
      return o && o->GetTransform().IsChildOf(h.root->GetTransform());
    });
    EXPECT_EQ(feet, mode == RagdollMode::Active);
  }
}

TEST(ActiveRagdoll, HeldOnItsAnimationItTouchesTheStaticWorldOnlyWhereAComponentHearsIt) {
  // Its feet sunk into the ground; what hears the contact comes only after it stands still.
  struct Case {
    const char* listener;
    bool onGround;
  };
  for (const Case& c : {Case{"on the ground", true}, Case{"on a lower leg", false}}) {
    SCOPED_TRACE(c.listener);
    TestEngine engine;
    SceneObject* ground = MakeGround(engine.Get());
    Humanoid h = Spawn(engine, Vector3(0, -0.1f, 0));
    h.ragdoll->SetMappingWeight(0);
    engine.Advance(0.5f);
    ASSERT_TRUE(h.ragdoll->FollowsAnimation());
    EXPECT_EQ(PhysicsWorld::Of(engine.Get()).Stats().manifolds, 0) << "no contact that nobody hears";
    SceneObject& leg = h.Bone("Hips/LeftUpperLeg/LeftLowerLeg").GetSceneObject();
    auto* recorder = (c.onGround ? ground : &leg)->AddComponent<NoticeRecorder>();
    engine.Advance(Time::FixedDeltaTime(engine.Get()));
    SceneObject* expected = c.onGround ? &leg : ground;
    EXPECT_TRUE(std::any_of(recorder->collisions.begin(), recorder->collisions.end(),
                            [&](const NoticeRecorder::Contact& n) { return n.otherObject == expected; }))
        << "heard from the step after the listener came";
  }
}

TEST(ActiveRagdoll, ABoneWhoseBodyIsDestroyedIsLeftAloneFromThenOn) {
  // The ragdoll keeps its bodies as pointers between look-ups: a body destroyed at any time, with
  // or without its object, must be dropped before the next pass touches it.
  for (const bool withObject : {false, true}) {
    SCOPED_TRACE(withObject ? "the bone's object destroyed" : "the body alone destroyed");
    TestEngine engine;
    MakeGround(engine.Get());
    Humanoid h = Spawn(engine);
    h.ragdoll->SetMappingWeight(1);
    h.ragdoll->SetState(RagdollState::Dead);
    engine.Step(10);
    RigidBody* arm = h.ragdoll->Bodies()[4];
    ASSERT_EQ(&arm->GetTransform(), &h.Bone("Hips/Spine/LeftUpperArm/LeftLowerArm"));
    if (withObject)
      Destroy(&arm->GetSceneObject());
    else
      Destroy(arm);
    engine.Step(20);
    EXPECT_EQ(h.ragdoll->Bodies().size(), 10u);
    if (!withObject) {
      // The bone stays where it is put: no body shows through it any more.
      Transform& lower = h.Bone("Hips/Spine/LeftUpperArm/LeftLowerArm");
      lower.SetLocalPosition(Vector3(0, -0.3f, 0));
      engine.Step(5);
      EXPECT_EQ(lower.LocalPosition(), Vector3(0, -0.3f, 0));
    }
  }
}

namespace {
// A character held on its animation, run along x across open ground (its bodies follow the bones).
Humanoid Runner(TestEngine& engine, int frames, float stride = 0.05f) {
  Humanoid h = Spawn(engine);
  h.ragdoll->SetMappingWeight(0);
  engine.Step();
  for (int f = 1; f <= frames; ++f) {
    h.root->GetTransform().SetPosition(Vector3(stride * f, 0, 0));
    engine.Step();
  }
  return h;
}
}  // namespace

TEST(ActiveRagdoll, AloneItsFollowingBodiesAreParkedYetEveryQuerySeesThemWhereTheBonesAreNow) {
  TestEngine engine;
  MakeGround(engine.Get());
  Humanoid h = Runner(engine, 90);
  ASSERT_TRUE(h.ragdoll->BodiesParked()) << "nothing near it for a second and a half";
  Collider* head = h.Bone("Hips/Spine/Head").GetSceneObject().GetComponent<Collider>();
  const Vector3 at = head->WorldCenter();
  ASSERT_GT(at.x, 4) << "it ran on after its bodies were parked";
  struct Query {
    const char* name;
    Collider* (*cast)(Engine& engine, const Vector3& at);
  };
  const Query queries[] = {
      {"ray", [](Engine& engine, const Vector3& p) {
         RaycastHit hit;
         return Physics::Raycast(engine, Ray{p + Vector3(0, 0, -5), Vector3(0, 0, 1)}, hit) ? hit.collider : nullptr;
       }},
      {"sphere cast", [](Engine& engine, const Vector3& p) {
         RaycastHit hit;
         return Physics::SphereCast(engine, Ray{p + Vector3(0, 0, -5), Vector3(0, 0, 1)}, 0.05f, hit) ? hit.collider : nullptr;
       }},
      {"overlap", [](Engine& engine, const Vector3& p) {
         const std::vector<Collider*> found = Physics::OverlapSphere(engine, p, 0.02f);
         return found.size() == 1 ? found[0] : nullptr;
       }},
  };
  for (const Query& q : queries) EXPECT_EQ(q.cast(engine.Get(), at), head) << q.name;
  EXPECT_FALSE(h.ragdoll->Bodies()[2]->IsSleeping()) << "a parked body is not asleep to its readers";
  EXPECT_LT(Math::Distance(h.ragdoll->Bodies()[0]->Position(), h.Bone("Hips").Position()), 1e-4f);
}

TEST(ActiveRagdoll, AParkedRunnersBodiesAreInPlaceForWhatComesFastAtIt) {
  // A ball thrown at 60 m/s from 15 m, aimed where the head is now, meets the head.
  TestEngine engine;
  MakeGround(engine.Get());
  Humanoid h = Runner(engine, 90);
  ASSERT_TRUE(h.ragdoll->BodiesParked());
  const Vector3 at = h.Bone("Hips/Spine/Head").GetSceneObject().GetComponent<Collider>()->WorldCenter();
  SceneObject* ball = MakeBall(engine.Get(), "Ball", at + Vector3(0, 0, -15), 0.1f);
  auto* recorder = ball->AddComponent<NoticeRecorder>();
  RigidBody* body = ball->GetComponent<RigidBody>();
  body->SetUseGravity(false);
  body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
  body->SetVelocity(Vector3(0, 0, 60));
  engine.Advance(0.5f);
  ASSERT_FALSE(recorder->collisions.empty()) << "the ball went through the runner";
  EXPECT_EQ(recorder->collisions[0].otherObject, &h.Bone("Hips/Spine/Head").GetSceneObject());
  EXPECT_LT(Math::Distance(recorder->collisions[0].contacts[0].point, at), 0.3f);
}

TEST(ActiveRagdoll, AParkedRunnerThrownDownFallsFromWhereItIsNow) {
  TestEngine engine;
  MakeGround(engine.Get());
  Humanoid h = Runner(engine, 90);
  ASSERT_TRUE(h.ragdoll->BodiesParked());
  const Vector3 hips = h.Bone("Hips").Position();
  h.ragdoll->SetMappingWeight(1);
  h.ragdoll->SetState(RagdollState::Dead);
  EXPECT_FALSE(h.ragdoll->BodiesParked());
  RigidBody& pushed = *h.ragdoll->Bodies()[0];
  pushed.AddForce(Vector3(0, 0, 30), ForceMode::Impulse);
  engine.Advance(0.3f);
  const Vector3 now = h.Bone("Hips").Position();
  EXPECT_NEAR(now.x, hips.x, 0.3f) << "not from where its bodies were parked";
  EXPECT_GT(now.z, hips.z + 0.2f) << "the push pushes";
}
