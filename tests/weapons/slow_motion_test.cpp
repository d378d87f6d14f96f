// The slow-motion dip of a thrown weapon stuck in a body part: one at a time, and the time scale
// back at 1 however it ends.
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_query.h"
#include "platform/time.h"
#include "weapons/flying_bullet.h"
#include "weapons/weapon_scene.h"

namespace {
// Sticks thrown axes and pistol shots into one enemy and watches two readings,
// FlyingBullet::delayEffect, which says whether a dip is running, and Time::TimeScale. The dip
// tests skip the flight: they launch an axe with ThrownAxe and end it by hand with StickIntoSpine.
// The last two tests go through WeaponModel::Shoot instead. The flag is set within the stick
// itself, while the scale moves as frames are stepped, so the tests read the scale after a Step.
class SlowMotionTest : public ::testing::Test {
 protected:
  // A thrown copy of the axe, in flight.
  FlyingBullet& ThrownAxe() {
    WeaponModel& axe = scene.Weapon("Axe", Vector3(0, 1.5f, 8));
    axe.SetWorkAsBullet();
    FlyingBullet& flying = *axe.GetComponent<FlyingBullet>();
    // The target lies 2 units ahead of the axe's start at z 8, and no collider is passed along, so
    // the test itself decides when and where the axe sticks.
    flying.SetBulletSpeed(1, Vector3(0, 1.5f, 10), RaycastHit{}, nullptr);
    return flying;
  }
  // Sticks a thrown axe into the spine the way a collision would end.
  void StickIntoSpine(FlyingBullet& axe) {
    Collider& spine = *WeaponScene::Part(*enemy, "Body/Hips/Spine").GetComponent<Collider>();
    // The hit logic runs before the axe is fixed to the part, in the order a collision would take.
    // The vector passed next points from the enemy at z 10 back towards the axe at z 8.
    axe.ApplyOnHitLogic();
    axe.KeepBody(spine, Vector3(0, 0, -1));
  }

  // Declared before enemy, because members are initialised in declaration order and enemy is
  // created from this scene.
  WeaponScene scene;
  EnemyInfo* enemy = &scene.Character("Enemy", Vector3(0, 0, 10));
};
}  // namespace

TEST_F(SlowMotionTest, TwoSticksWithinHalfASecondMakeOneDipAndTimeReturnsToNormal) {
  FlyingBullet& first = ThrownAxe();
  FlyingBullet& second = ThrownAxe();
  StickIntoSpine(first);
  EXPECT_TRUE(FlyingBullet::delayEffect(scene.engine.Get()));
  EXPECT_EQ(first.GetTransform().Parent()->GetSceneObject().Name(), "Spine") << "stuck to the body part";
  float lowest = 1;
  double gameAtStart = Time::GameTimeAsDouble(scene.engine.Get());
  // These frames must be fewer than the dip lasts, so that the second stick lands while the first
  // dip is still running.
  for (int i = 0; i < 10; ++i) {
    scene.engine.Step();
    lowest = std::min(lowest, Time::TimeScale(scene.engine.Get()));
  }
  StickIntoSpine(second);
  std::vector<float> scales;
  // The scales kept here start after the second stick, so a restarted dip would show in them as
  // another fall. The limit of 200 samples ends the loop if the flag never clears.
  while (FlyingBullet::delayEffect(scene.engine.Get())) {
    scene.engine.Step();
    scales.push_back(Time::TimeScale(scene.engine.Get()));
    lowest = std::min(lowest, Time::TimeScale(scene.engine.Get()));
    ASSERT_LT(scales.size(), 200u);
  }
  EXPECT_NEAR(lowest, 0.25f, 0.02f);
  EXPECT_EQ(Time::TimeScale(scene.engine.Get()), 1);
  // Measured in game time, which runs slower than real time during the dip. A dip restarted by the
  // second stick would overshoot the 0.05 tolerance.
  EXPECT_NEAR(Time::GameTimeAsDouble(scene.engine.Get()) - gameAtStart, FlyingBullet::DELAY_TIME, 0.05) << "one dip of half a second";
  // One dip falls and rises once: no second fall after the second stick.
  int rises = 0;
  // Counts peaks, a sample above the one before it and either last or above the next. 0.3, 0.6,
  // 0.4, 1 gives two; 0.3, 0.6, 1 gives one. A flat end such as 0.9, 1, 1 gives none, hence "at
  // most one" below.
  for (std::size_t i = 1; i < scales.size(); ++i)
    if (scales[i] > scales[i - 1] && (i + 1 == scales.size() || scales[i + 1] < scales[i])) ++rises;
  EXPECT_LE(rises, 1);
  scene.engine.Step(30);
  EXPECT_EQ(Time::TimeScale(scene.engine.Get()), 1);
}

TEST_F(SlowMotionTest, ADipWhoseProjectileStopsRunningEndsAtNormalTime) {
  struct Case {
    const char* how;
    std::function<void(FlyingBullet&)> stop;
  } cases[] = {
      {"destroyed", [](FlyingBullet& f) { Destroy(&f.GetSceneObject()); }},
      {"deactivated", [](FlyingBullet& f) { f.GetSceneObject().SetActive(false); }},
      {"switched off", [](FlyingBullet& f) { f.SetEnabled(false); }},
  };
  // The cases share one scene and one enemy, so each has to leave the flag clear and the scale at
  // 1 for the next.
  for (const Case& c : cases) {
    FlyingBullet& axe = ThrownAxe();
    StickIntoSpine(axe);
    // Enough frames for a visible dip; otherwise a scale of 1 after the stop would prove nothing.
    scene.engine.Step(8);
    EXPECT_LT(Time::TimeScale(scene.engine.Get()), 0.9f) << c.how;
    c.stop(axe);
    for (int i = 0; i < 5; ++i) {
      scene.engine.Step();
      EXPECT_EQ(Time::TimeScale(scene.engine.Get()), 1) << c.how << ", frame " << i;
    }
    EXPECT_FALSE(FlyingBullet::delayEffect(scene.engine.Get())) << c.how;
    FlyingBullet& next = ThrownAxe();
    StickIntoSpine(next);
    EXPECT_TRUE(FlyingBullet::delayEffect(scene.engine.Get())) << c.how << ": the next stick may dip again";
    // Ends this dip by the route the first case checks, and the step lets the scale recover before
    // the next axe is thrown.
    Destroy(&next.GetSceneObject());
    scene.engine.Step();
  }
}

TEST_F(SlowMotionTest, AThrownAxeSticksInTheCharacterItHits) {
  // A real throw at the character's chest.
  WeaponModel& axe = scene.Weapon("Axe", Vector3(0, 1.4f, 7));
  AuthoredField<float>(axe, "_attackAnimationDelay") = 0;
  scene.engine.Step();
  axe.Shoot(Vector3(0, 1.3f, 10), RaycastHit{});
  FlyingBullet* thrown = nullptr;
  // The held axe also has a WeaponModel, so WorkAsBullet is what tells the thrown copy from it.
  for (FlyingBullet* f : FindObjectsOfType<FlyingBullet>(scene.engine.Get()))
    if (f->GetComponent<WeaponModel>() && f->GetComponent<WeaponModel>()->WorkAsBullet()) thrown = f;
  ASSERT_NE(thrown, nullptr);
  Handle<FlyingBullet> handle(thrown);
  for (int i = 0; i < 120 && !thrown->Attached(); ++i) scene.engine.Step();
  ASSERT_TRUE(handle && thrown->Attached());
  EXPECT_TRUE(FlyingBullet::delayEffect(scene.engine.Get())) << "sticking in a body part starts the dip";
  EXPECT_TRUE(thrown->Child()->GetSceneObject().ActiveSelf()) << "a thrown weapon stays visibly stuck";
  EXPECT_TRUE(thrown->GetTransform().IsChildOf(enemy->GetTransform()));
  EXPECT_EQ(thrown->GetComponent<RigidBody>(), nullptr);
  EXPECT_LE(enemy->HitPoints(), 0) << "the axe's 30 damage kill a character of 3 hit points";
  // The flag is already set, but the scale needs a frame to drop.
  scene.engine.Step();
  EXPECT_LT(Time::TimeScale(scene.engine.Get()), 1) << "the dip is under way";
}

TEST_F(SlowMotionTest, AnInstantShotHitsAtOnceAndItsProjectileLeavesOnlyItsImpact) {
  WeaponModel& gun = scene.Weapon("Pistol", Vector3(0.3f, 1.5f, 6));
  AuthoredField<float>(gun, "_attackAnimationDelay") = 0;
  const Vector3 head = WeaponScene::Part(*enemy, "Body/Hips/Spine/Head/Pivot").GetTransform().Position();
  // No frame is stepped from here to the end of the test, so the damage, the attachment and the
  // impact must all come from this call.
  gun.Shoot(head, RaycastHit{});
  EXPECT_LE(enemy->HitPoints(), 0) << "the ray decides the hit inside the shot";
  FlyingBullet* shot = nullptr;
  for (FlyingBullet* f : FindObjectsOfType<FlyingBullet>(scene.engine.Get()))
    if (f->Attached() && f->GetTransform().Parent()) shot = f;
  ASSERT_NE(shot, nullptr);
  // Unlike the thrown axe, whose child object stays active, a stuck shot hides its child and shows
  // its impact instead.
  EXPECT_FALSE(shot->Child()->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(shot->GetTransform().Find("Impact")->GetSceneObject().ActiveSelf());
}
