/*
 * Plays the clips of a fixture controller on a small character with an arm and a hand, and checks
 * the pose they leave on the transforms. The tests set parameters on the animator, let the engine
 * run for some frames, then read the state names and the bones. The curve tests need no engine and
 * sample keys directly, against worked angles or the plain blend of two rotations.
 */
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/content/resources.h"
#include "support/test_engine.h"

namespace {
// The pointers are not owned: the objects belong to the engine's scene and are valid until they
// are destroyed or the engine goes.
struct Rig {
  SceneObject* root;
  Transform* arm;
  Transform* hand;
  Animator* animator;
};

// Builds the chain Character, Arm, Hand with the animator on the root. The controller is set
// before the first step, so the first frame already plays it.
Rig MakeRig(Engine& engine) {
  SceneObject* root = SceneObject::Create(engine, "Character");
  SceneObject* arm = SceneObject::Create(engine, "Arm", &root->GetTransform());
  SceneObject* hand = SceneObject::Create(engine, "Hand", &arm->GetTransform());
  auto* animator = root->AddComponent<Animator>();
  animator->controller = engine.GetResources().LoadAsset<AnimatorController>("TestCharacterController");
  return {root, &arm->GetTransform(), &hand->GetTransform(), animator};
}

float ArmAngle(const Rig& r) { return r.arm->LocalEulerAngles().z; }

std::filesystem::path Content() { return TestEngine::Fixtures() / "animation"; }
}  // namespace

TEST(Animator, TheMovingBoolCrossFadesFromIdleToRunAndBack) {
  TestEngine engine(Content());
  Rig r = MakeRig(engine.Get());
  ASSERT_NE(r.animator->controller, nullptr);
  engine.Step();
  EXPECT_EQ(r.animator->CurrentStateName(), "Idle");
  EXPECT_NEAR(ArmAngle(r), 0, 1e-3f);

  // During the cross-fade the name is already that of the state being entered, and the arm stands
  // between Idle's 0 and Run's 90 degrees. By 0.75 s the fade is over and the pose is Run's alone.
  r.animator->SetBool("Moving", true);
  engine.Advance(0.25f);
  EXPECT_EQ(r.animator->CurrentStateName(), "Run");
  EXPECT_TRUE(r.animator->IsInTransition());
  EXPECT_GT(ArmAngle(r), 20);
  EXPECT_LT(ArmAngle(r), 70);
  engine.Advance(0.5f);
  EXPECT_FALSE(r.animator->IsInTransition());
  EXPECT_NEAR(ArmAngle(r), 90, 1e-2f);

  // Sets the same parameter through its hash. One step must bring back both the name and the full
  // Idle pose, so this way leaves no blend to wait for.
  r.animator->SetBool(AnimationParameters::StringToHash("Moving"), false);
  engine.Step();
  EXPECT_EQ(r.animator->CurrentStateName(), "Idle");
  EXPECT_NEAR(ArmAngle(r), 0, 1e-3f);
}

// The root is about halfway to -1 after 0.25 s. By 0.65 s the state has returned to Idle; a
// trigger that was still set would have sent it into Hit again.
TEST(Animator, ATriggerPlaysItsClipOnceAndIsUsedUp) {
  TestEngine engine(Content());
  Rig r = MakeRig(engine.Get());
  engine.Step();
  r.animator->SetTrigger("Hit");
  engine.Advance(0.25f);
  EXPECT_EQ(r.animator->CurrentStateName(), "Hit");
  EXPECT_NEAR(r.root->GetTransform().LocalPosition().z, -0.5f, 0.05f);
  engine.Advance(0.4f);  // past its exit time
  EXPECT_EQ(r.animator->CurrentStateName(), "Idle");
  EXPECT_NEAR(r.root->GetTransform().LocalPosition().z, -1, 1e-3f);  // holds the clip's last pose
}

// Layer 1 picks the hand's state from the integer while layer 0 goes on running the arm, so
// neither layer may overwrite the other's bone.
TEST(Animator, AnIntegerSelectsTheHandsPoseOnItsOwnLayer) {
  TestEngine engine(Content());
  Rig r = MakeRig(engine.Get());
  r.animator->SetBool("Moving", true);
  r.animator->SetInteger("Weapon", 1);
  engine.Advance(1);
  EXPECT_EQ(r.animator->CurrentStateName(1), "Gun");
  EXPECT_EQ(r.animator->GetInteger("Weapon"), 1);
  EXPECT_EQ(r.hand->LocalPosition(), Vector3(0, 1, 0));
  EXPECT_NEAR(ArmAngle(r), 90, 1e-2f);  // the base layer runs beside it
  r.animator->SetInteger("Weapon", 0);
  engine.Step();
  EXPECT_EQ(r.animator->CurrentStateName(1), "Empty");
}

TEST(Animator, SpeedZeroFreezesAndParametersKeepTheirValues) {
  TestEngine engine(Content());
  Rig r = MakeRig(engine.Get());
  engine.Step();
  // At speed zero the trigger still changes the state, but the clip's time stands still, so the
  // root stays at the clip's start until the speed is restored.
  r.animator->speed = 0;
  r.animator->SetTrigger("Hit");
  engine.Advance(0.3f);
  EXPECT_EQ(r.animator->CurrentStateName(), "Hit");
  EXPECT_NEAR(r.root->GetTransform().LocalPosition().z, 0, 1e-4f);  // frozen at the start of the clip
  r.animator->speed = 1;
  engine.Advance(0.2f);
  EXPECT_LT(r.root->GetTransform().LocalPosition().z, -0.1f);

  EXPECT_FLOAT_EQ(r.animator->GetFloat("Blend"), 0.5f);  // the authored default
  r.animator->SetFloat("Blend", 2);
  EXPECT_FLOAT_EQ(r.animator->GetFloat(AnimationParameters::StringToHash("Blend")), 2);
}

// Two unknown names are set three times each, yet the log holds two warnings: one for each name,
// not one for each call. Reading an unknown integer gives 0.
TEST(Animator, UnknownParametersAreIgnoredWithOneWarning) {
  TestEngine engine(Content());
  Rig r = MakeRig(engine.Get());
  for (int i = 0; i < 3; ++i) {
    r.animator->SetInteger("animationIndex", 4);
    r.animator->SetTrigger("dissolve");
    engine.Step();
  }
  EXPECT_EQ(r.animator->GetInteger("animationIndex"), 0);
  EXPECT_FALSE(r.animator->HasParameter(AnimationParameters::StringToHash("dissolve")));
  EXPECT_EQ(engine.Log().Matching("no parameter").size(), 2u);

  // Without a controller nothing happens either.
  Animator* bare = SceneObject::Create(engine.Get(), "Bare")->AddComponent<Animator>();
  // The warnings were counted before this, so the animator without a controller does not affect
  // that number; its state name is empty.
  bare->SetTrigger("Attack");
  engine.Step();
  EXPECT_EQ(bare->CurrentStateName(), "");
}

TEST(AnimationCurve, ASampleHoldsTheEndKeysAndBlendsBetweenThem) {
  AnimationCurve curve;
  curve.keys = {{0.5f, {0, 0, 10}}, {1.5f, {0, 0, 50}}, {2.5f, {0, 0, 90}}};
  // Between keys the share of the way decides: at 1 s it is (1 - 0.5) / (1.5 - 0.5) = 0.5, so 10 +
  // 0.5 * 40 = 30 degrees. Before the first key and after the last, the nearest key's value holds.
  const struct {
    float time, degrees;
  } cases[] = {{0, 10}, {0.5f, 10}, {1, 30}, {1.5f, 50}, {2, 70}, {2.5f, 90}, {9, 90}};
  for (const auto& c : cases)
    EXPECT_NEAR(Math::EulerAngles(curve.SampleRotation(c.time)).z, c.degrees, 1e-3f) << "at " << c.time << " s";
  AnimationCurve one;
  // A single key has no neighbour to blend with, so every time gives its value.
  one.keys = {{1, {0, 0, 40}}};
  for (float t : {0.0f, 1.0f, 5.0f}) EXPECT_NEAR(Math::EulerAngles(one.SampleRotation(t)).z, 40, 1e-3f) << "at " << t << " s";
}

TEST(Animator, TransitionsOnAParameterOrFromAStateTheControllerLacksNeverFire) {
  // The fixture leaves Idle for Hit when "Stumble" is not set, and from "Jump" at once: neither is there.
  TestEngine engine(Content());
  Rig r = MakeRig(engine.Get());
  // Runs for many frames and not one, so that a transition firing late would be caught as well.
  engine.Advance(0.5f);
  EXPECT_EQ(r.animator->CurrentStateName(), "Idle");
  EXPECT_FALSE(r.animator->IsInTransition());
}

TEST(AnimationCurve, ABlendBetweenKeysIsTheSphericalBlendOfTheTwoKeysBitForBit) {
  // The curve keeps what a blend needs of each pair of keys; the poses must stay those of the
  // blend itself, with the next key on the far side of the sphere and two keys almost alike.
  AnimationCurve curve;
  // From 50 to 300 degrees the turn is 250, so the dot product of the two rotations is the cosine
  // of 125 degrees, which is negative, and the shorter way round has to be taken. The next pair
  // differs by only a thousandth of a degree.
  curve.keys = {{0, {0, 0, 10}}, {1, {0, 0, 50}}, {2, {0, 0, 300}}, {3, {0, 0, 300.001f}}, {4, {170, 20, -60}}};
  std::vector<Quaternion> keyRotations;
  for (const AnimationKey& k : curve.keys) keyRotations.push_back(Math::Euler(k.value));
  for (std::size_t i = 0; i + 1 < curve.keys.size(); ++i)
    for (float t : {0.001f, 0.25f, 0.5f, 0.9f, 0.999f}) {
      const float time = curve.keys[i].time + t;
      const Quaternion sampled = curve.SampleRotation(time);
      // Worked out again from the rounded sample time. Using t itself could differ in the last
      // bits, because adding it to the key's time rounds, and the comparison below is exact.
      const float along = (time - curve.keys[i].time) / (curve.keys[i + 1].time - curve.keys[i].time);
      const Quaternion blended = Math::Slerp(keyRotations[i], keyRotations[i + 1], along);
      for (int c = 0; c < 4; ++c) EXPECT_EQ(sampled[c], blended[c]) << "keys " << i << "-" << i + 1 << " at " << t;
    }
}

// Destroys the arm while Run is playing, then makes new objects that may land in its memory and
// checks that the clip does not turn them.
TEST(Animator, ABoneDestroyedWhileItsClipPlaysIsNoLongerWritten) {
  // The animator keeps its bones' transforms between look-ups: once a bone is destroyed its clip
  // must leave it, and whatever takes its memory afterwards, alone.
  TestEngine engine(Content());
  Rig r = MakeRig(engine.Get());
  r.animator->SetBool("Moving", true);
  engine.Advance(0.5f);
  // Makes sure that the clip was really writing the arm before it is destroyed; otherwise the rest
  // would prove nothing.
  ASSERT_GT(ArmAngle(r), 20);
  Destroy(&r.arm->GetSceneObject());
  // The step comes before the new objects are made, so that the destroyed arm is gone and its
  // memory can be taken again.
  engine.Step();
  std::vector<Transform*> fresh;
  for (int i = 0; i < 4; ++i) fresh.push_back(&SceneObject::Create(engine.Get(), "Fresh")->GetTransform());
  engine.Advance(0.5f);
  // The first number is w, so this is the identity, the rotation of an object that nothing has
  // turned.
  for (Transform* t : fresh) EXPECT_EQ(t->LocalRotation(), Quaternion(1, 0, 0, 0));
  // Losing a bone must not stop the state that was driving it.
  EXPECT_EQ(r.animator->CurrentStateName(), "Run");
}
