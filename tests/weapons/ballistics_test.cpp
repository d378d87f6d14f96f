// The launch of a projectile: the ballistic angle, the raised speed, the flight and its end.
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_query.h"
#include "weapons/ballistic_test.h"
#include "weapons/ballistics.h"
#include "weapons/flying_bullet.h"
#include "weapons/weapon_scene.h"

namespace {
// Checks the ballistic solution on its own, in the components that launch with it, and in whole
// shots stepped through physics until they hit, pass their target or expire. The calculation takes
// gravity as a positive downward pull and height as launch minus target, so a target 2 higher is
// -2; the physics world instead takes a vector whose y is negative for down. In the flight tests
// time moves only when the test steps or advances the engine.
constexpr float G = 9.81f;

// The child stands for the projectile's visible part, which the end of a flight switches off. The
// reference is good only while the scene object lives, so a test that outlasts the shot has to
// hold a Handle.
FlyingBullet& Projectile(TestEngine& engine, Vector3 position) {
  SceneObject* o = SceneObject::Create(engine.Get(), "Shot");
  o->GetTransform().SetPosition(position);
  SceneObject::Create(engine.Get(), "Visual", &o->GetTransform());
  return *o->AddComponent<FlyingBullet>();
}
}  // namespace

TEST(BallisticsTest, AngleAndSpeedOfTheWorkedExamples) {
  TestEngine engine(TestEngine::Fixtures() / "weapons");
  struct Case {
    float speed, h, d, expectedSpeed, expectedDegrees, expectedFlightTime;
  } cases[] = {
      {15, -2, 10, 15, 24.9f, 0.735f},      // fast enough: used unchanged, pitched up
      {5, -2, 10, 10.94f, 50.7f, 1.442f},   // too slow: raised to the least that reaches
      {30, 0, 10, 30, 3.13f, 0.334f},       // level target: pitched up, as a target a hair higher
      {30, -0.001f, 10, 30, 3.13f, 0.334f},
  };
  for (const Case& c : cases) {
    // GetAngle takes the speed by reference and may raise it, so each case works on a copy. For 5
    // against a target 2 higher and 10 away, the least speed that reaches is sqrt(9.81 * (2 +
    // sqrt(4 + 100))) = 10.94.
    float v = c.speed;
    const float angle = FlyingBullet::GetAngle(v, G, c.h, c.d);
    EXPECT_NEAR(v, c.expectedSpeed, 0.01f) << c.speed;
    EXPECT_NEAR(angle * Math::Rad2Deg, c.expectedDegrees, 0.1f) << c.speed;
    // Solve gets the speed asked for, yet its time must belong to the raised one: 10 / (10.94 *
    // cos 50.7°) = 1.442.
    EXPECT_NEAR(Ballistics::Solve(c.speed, G, c.h, c.d).flightTime, c.expectedFlightTime, 0.001f) << c.speed;
  }
  EXPECT_TRUE(engine.Log().Contains("height -2"));

  // No gravity pulling down, or the target on the launch point: straight at it, at the speed asked for.
  struct Straight {
    float g, h, d;
  } straight[] = {{0, -2, 10}, {-G, -2, 10}, {G, 0, 0}, {-G, 0, 0}};
  for (const Straight& c : straight) {
    // 7 is below the 10.94 that the arc to a target 2 higher and 10 away needs, so finding it
    // unchanged shows that a straight shot skips the raise.
    float v = 7;
    // The height changes sign because it is launch minus target: -2 over 10 gives atan2(2, 10),
    // about 11.3° up. With both at 0, atan2 still yields 0.
    EXPECT_EQ(FlyingBullet::GetAngle(v, c.g, c.h, c.d), std::atan2(-c.h, c.d)) << c.g << " " << c.d;
    EXPECT_EQ(v, 7) << c.g << " " << c.d;
  }
}

TEST(BallisticsTest, TheAuthoringToolFiresOnTheArcAndStraightWhenGravityDoesNotPullDown) {
  TestEngine engine(TestEngine::Fixtures() / "weapons");
  // The loop changes the world's gravity, so the old value is kept and put back at the end.
  const Vector3 worldGravity = Physics::Gravity(engine.Get());
  SceneObject* start = SceneObject::Create(engine.Get(), "Start");
  start->GetTransform().SetPosition(Vector3(0, 1, 0));
  SceneObject* target = SceneObject::Create(engine.Get(), "Target");
  target->GetTransform().SetPosition(Vector3(0, 3, 10));
  SceneObject* ball = SceneObject::Create(engine.Get(), "Ball");
  ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
  RigidBody& body = *ball->AddComponent<RigidBody>();
  auto& tool = *SceneObject::Create(engine.Get(), "Tool")->AddComponent<BallisticTest>();
  AuthoredField<Handle<RigidBody>>(tool, "_body") = &body;
  AuthoredField<Handle<SceneObject>>(tool, "_startPoint") = start;
  AuthoredField<Handle<SceneObject>>(tool, "_target") = target;
  AuthoredField<float>(tool, "_speed") = 15;
  const float straightDegrees = std::atan2(2.0f, 10.0f) * Math::Rad2Deg;
  // Here -G pulls down, the reverse of the sign GetAngle takes. Only that case flies the arc at
  // 24.9°; zero or upward gravity gives the straight line at 11.3°.
  struct Case {
    float gravity, expectedDegrees;
  } cases[] = {{-G, 24.9f}, {0, straightDegrees}, {G, straightDegrees}};
  for (const Case& c : cases) {
    Physics::SetGravity(engine.Get(), Vector3(0, c.gravity, 0));
    tool.Fire();
    // Read before any step, so gravity has not yet bent the launch velocity. Start and target
    // share x = 0, which makes y against z the full pitch.
    const Vector3 v = body.Velocity();
    EXPECT_NEAR(glm::length(v), 15, 1e-3f) << c.gravity;
    EXPECT_NEAR(std::atan2(v.y, v.z) * Math::Rad2Deg, c.expectedDegrees, 0.1f) << c.gravity;
  }
  Physics::SetGravity(engine.Get(), worldGravity);
}

TEST(BallisticsTest, ASlowShotIsSpedUpAndItsArcEndsAtTheTarget) {
  TestEngine engine(TestEngine::Fixtures() / "weapons");
  FlyingBullet& shot = Projectile(engine, Vector3(0, 1, 0));
  const Vector3 target(0, 3, 10);
  shot.SetBulletSpeed(5, target, RaycastHit{}, nullptr);
  EXPECT_NEAR(shot.Speed(), 10.94f, 0.01f);
  float closest = 1e9f;
  // At 60 steps a second this is two seconds, longer than the flight of 1.44 s. Samples lie up to
  // 0.18 apart, so even a perfect arc can seem to miss by about 0.09; the limit of 0.15 allows for
  // that.
  for (int i = 0; i < 120; ++i) {
    engine.Step();
    closest = std::min(closest, Math::Distance(shot.GetTransform().Position(), target));
  }
  EXPECT_LT(closest, 0.15f);
}

TEST(BallisticsTest, ATargetBelowIsThrownAtFasterAlongTheArcThatComesDownOnIt) {
  TestEngine engine(TestEngine::Fixtures() / "weapons");
  const Vector3 from(0, 3, 0);
  FlyingBullet& shot = Projectile(engine, from);
  const Vector3 target(0, 1, 10);
  shot.SetBulletSpeed(10, target, RaycastHit{}, nullptr);
  // 10 would already reach, since the least speed for a target 2 lower is sqrt(9.81 * (sqrt(104) -
  // 2)) = 8.97. The raise to 11 is therefore a different rule from the one for slow shots.
  EXPECT_NEAR(shot.Speed(), 11, 1e-4f);
  // Above the straight line, so that gravity brings it down onto the target rather than short of it.
  const Vector3 straight = Math::Normalized(target - from);
  EXPECT_GT(shot.GetTransform().Forward().y, straight.y);
  float closest = 1e9f;
  for (int i = 0; i < 120; ++i) {
    engine.Step();
    closest = std::min(closest, Math::Distance(shot.GetTransform().Position(), target));
  }
  EXPECT_LT(closest, 0.15f);
}

TEST(BallisticsTest, AShotThatHitsNothingIsGoneAfterTenSeconds) {
  TestEngine engine(TestEngine::Fixtures() / "weapons");
  FlyingBullet& shot = Projectile(engine, Vector3(0, 1, 0));
  // The shot is destroyed when its life ends and its reference must not be touched after that; the
  // handle turns false instead.
  Handle<SceneObject> object(&shot.GetSceneObject());
  shot.SetBulletSpeed(10, Vector3(0, 5, 10), RaycastHit{}, nullptr);
  engine.Advance(FlyingBullet::LIFE_TIME - 0.1f);
  EXPECT_TRUE(object);
  // Stopping 0.1 short and adding 0.15 lands 0.05 past the lifetime, which leaves slack for whole
  // steps.
  engine.Advance(0.15f);
  EXPECT_FALSE(object);
}

TEST(BallisticsTest, AHitThatDestroysWhatItHitStillEndsTheFlight) {
  TestEngine engine(TestEngine::Fixtures() / "weapons");
  // Its top face is at y = 0, under the flight path, to catch a shot that flew on after its target
  // was destroyed.
  SceneObject* ground = SceneObject::Create(engine.Get(), "Ground");
  ground->GetTransform().SetPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->SetSize(Vector3(40, 1, 40));
  SceneObject* target = SceneObject::Create(engine.Get(), "Target");
  target->GetTransform().SetPosition(Vector3(0, 2, 5));
  target->AddComponent<BoxCollider>();
  FlyingBullet& shot = Projectile(engine, Vector3(0, 1, 0));
  std::vector<std::string> hits;
  shot.SetBulletSpeed(10, Vector3(0, 2, 5), RaycastHit{}, [&](SceneObject* hit, Vector3) {
    hits.push_back(hit->Name());
    Destroy(hit);
  });
  // The loop goes on after the first hit, for up to five seconds at 60 steps a second, so a wrong
  // second hit has time to arrive before the lifetime of ten seconds ends the shot.
  for (int i = 0; i < 300 && hits.size() < 2; ++i) engine.Step();
  EXPECT_EQ(hits, std::vector<std::string>{"Target"}) << "no second hit after the first target is gone";
  EXPECT_TRUE(shot.Attached());
  // The end of the flight removes the body and hides the visual child, but the projectile object
  // itself stays.
  EXPECT_EQ(shot.GetComponent<RigidBody>(), nullptr);
  EXPECT_FALSE(shot.Child()->GetSceneObject().ActiveSelf());
}

TEST(BallisticsTest, AnInstantShotWhoseRayMissesHitsLaterWithItsProjectile) {
  WeaponScene scene;
  // The ray looks only at enemies, so it misses a friend; the projectile flies on and hits her.
  EnemyInfo& buddy = scene.Character("Friend", Vector3(0, 0, 10));
  WeaponModel& gun = scene.Weapon("Pistol", Vector3(0.3f, 1.5f, 4));
  // Without a delay the projectile exists as soon as Shoot returns, so it can be looked up below
  // without a step. A damage of 1 makes the later loss exact.
  AuthoredField<float>(gun, "_attackAnimationDelay") = 0;
  AuthoredField<int>(gun, "_damage") = 1;
  const int hitPoints = buddy.HitPoints();
  gun.Shoot(WeaponScene::Part(buddy, "Body/Hips/Spine").GetTransform().Position(), RaycastHit{});
  EXPECT_EQ(buddy.HitPoints(), hitPoints) << "no hit inside the shot";
  FlyingBullet* shot = nullptr;
  // A projectile whose flight has ended reports Attached, so the one that does not is still under
  // way.
  for (FlyingBullet* f : FindObjectsOfType<FlyingBullet>(scene.engine.Get()))
    if (!f->Attached()) shot = f;
  ASSERT_NE(shot, nullptr) << "the projectile flies on";
  for (int i = 0; i < 60 && !shot->Attached(); ++i) scene.engine.Step();
  EXPECT_TRUE(shot->Attached());
  EXPECT_EQ(buddy.HitPoints(), hitPoints - 1) << "damaged by the projectile's collision";
}
