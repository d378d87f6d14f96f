// What sets the weapons apart beyond damage: the catalogue's traits honoured by the weapon in hand
// (spread, pierce, blast, push), and shots that find what the finger aimed at (a running enemy, a
// thin part, the ground beside a body).
#include <gtest/gtest.h>

#include <cmath>

#include "core/constants.h"
#include "core/events.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/random.h"
#include "platform/scene_query.h"
#include "simulation/human_converter.h"
#include "weapons/ballistics.h"
#include "weapons/flying_bullet.h"
#include "weapons/weapon_scene.h"

namespace {
std::vector<std::pair<EnemyInfo*, int>> g_hits;
void OnDamaged(EnemyInfo* who, int damage) { g_hits.emplace_back(who, damage); }

const char* const HEAD = "Body/Hips/Spine/Head";
const char* const SPINE = "Body/Hips/Spine";

class WeaponTraitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_hits.clear();
    GlobalEvents::Of(scene.engine.Get()).OnEnemyWasDamaged.Subscribe<&OnDamaged>();
  }

  // A weapon in hand: it joins the shots in its first frame.
  WeaponModel& Held(const std::string& name, Vector3 at, WeaponTraits traits, int damage = 1) {
    WeaponModel& w = scene.Weapon(name, at);
    w.SetTraits(traits);
    AuthoredField<int>(w, "_damage") = damage;
    AuthoredField<float>(w, "_attackAnimationDelay") = 0;
    scene.engine.Step();
    return w;
  }
  int HitsOn(const EnemyInfo& e) const {
    int n = 0;
    for (const auto& [who, damage] : g_hits) n += who == &e;
    return n;
  }
  // A shot raised as the fire control raises it: at the part's point, with the cast's record.
  void ShootAt(SceneObject& part) {
    RaycastHit hit;
    hit.point = part.GetTransform().Position();
    hit.collider = part.GetComponent<Collider>();
    GlobalEvents::Of(scene.engine.Get()).OnShootInPoint.Raise(hit.point, hit);
  }

  WeaponScene scene;
};
}  // namespace

TEST_F(WeaponTraitsTest, PelletsAreEachTheirOwnHitAndSpreadOverACone) {
  EnemyInfo& enemy = scene.Character("Enemy", Vector3(0, 0, 10));
  Held("Pistol", Vector3(0, 1.4f, 0), {.pellets = 2});
  ShootAt(WeaponScene::Part(enemy, SPINE));
  EXPECT_EQ(HitsOn(enemy), 2) << "two pellets straight on, one damage each";

  // A wide cone over a far, narrow target: most pellets go past it. No damage, so that it stands.
  g_hits.clear();
  Random::Seed(scene.engine.Get(), 3);
  EnemyInfo& far = scene.Character("Enemy", Vector3(-8, 0, 40));
  Held("Pistol", Vector3(-8, 1.4f, 0), {.pellets = 20, .spreadDegrees = 10}, 0);
  ShootAt(WeaponScene::Part(far, SPINE));
  EXPECT_GT(HitsOn(far), 0);
  EXPECT_LT(HitsOn(far), 20);
}

TEST_F(WeaponTraitsTest, APiercingHitGoesOnThroughTheEnemiesBehindButNotToAFriend) {
  struct Case {
    int pierce;
    std::vector<bool> hit;  // the three enemies in a line, front first
  } cases[] = {{0, {true, false, false}}, {1, {true, true, false}}, {5, {true, true, true}}};
  float x = -20;
  for (const Case& c : cases) {
    x += 8;
    std::vector<EnemyInfo*> line;
    for (float z : {10.0f, 11.5f, 13.0f}) line.push_back(&scene.Character("Enemy", Vector3(x, 0, z)));
    g_hits.clear();
    WeaponModel& gun = Held("Pistol", Vector3(x, 1.4f, 0), {.pierce = c.pierce});
    SceneObject& spine = WeaponScene::Part(*line[0], SPINE);
    gun.BulletHitObject(spine, spine.GetTransform().Position());
    for (std::size_t i = 0; i < line.size(); ++i) EXPECT_EQ(HitsOn(*line[i]) > 0, c.hit[i]) << c.pierce << " enemy " << i;
  }

  // The dead lying in the line do not use up the pierce; a friend behind is not hurt.
  EnemyInfo& dead = scene.Character("Enemy", Vector3(20, 0, 10));
  dead.DamageEnemy(100, false, nullptr);
  EnemyInfo& next = scene.Character("Enemy", Vector3(20, 0, 11.5f));
  EnemyInfo& friendBehind = scene.Character("Friend", Vector3(20, 0, 13));
  g_hits.clear();
  WeaponModel& gun = Held("Pistol", Vector3(20, 1.4f, 0), {.pierce = 2});
  SceneObject& first = WeaponScene::Part(scene.Character("Enemy", Vector3(20, 0, 8.5f)), SPINE);
  gun.BulletHitObject(first, first.GetTransform().Position());
  EXPECT_EQ(HitsOn(next), 1);
  EXPECT_EQ(HitsOn(friendBehind), 0);
}

TEST_F(WeaponTraitsTest, AnInstantShotGoesOnPastTheDeadStillStandingToTheLivingBehind) {
  // Killed this very moment, the one in front still stands in the line of fire.
  EnemyInfo& dead = scene.Character("Enemy", Vector3(30, 0, 10));
  dead.DamageEnemy(100, false, nullptr);
  EnemyInfo& behind = scene.Character("Enemy", Vector3(30, 0, 12));
  Held("Pistol", Vector3(30, 1.4f, 0), {});
  g_hits.clear();
  ShootAt(WeaponScene::Part(behind, SPINE));
  EXPECT_EQ(HitsOn(behind), 1);
  EXPECT_EQ(HitsOn(dead), 0);
}

TEST_F(WeaponTraitsTest, ABlastHitsEveryEnemyNearWhereTheShotLandsEvenOnTheGround) {
  EnemyInfo& near = scene.Character("Enemy", Vector3(1.5f, 0, 10));
  EnemyInfo& alsoNear = scene.Character("Enemy", Vector3(-1.5f, 0, 11));
  EnemyInfo& far = scene.Character("Enemy", Vector3(6, 0, 10));
  EnemyInfo& buddy = scene.Character("Friend", Vector3(0, 0, 9));
  SceneObject* ground = SceneObject::Create(scene.engine.Get(), "Ground");
  WeaponModel& gun = Held("Pistol", Vector3(0, 1.4f, 0), {.blastRadius = 3});
  gun.BulletHitObject(*ground, Vector3(0, 0, 10));
  EXPECT_EQ(HitsOn(near), 1);
  EXPECT_EQ(HitsOn(alsoNear), 1);
  EXPECT_EQ(HitsOn(far), 0);
  EXPECT_EQ(HitsOn(buddy), 0) << "friends are spared by blasts";

  // A direct hit is not counted twice.
  g_hits.clear();
  SceneObject& spine = WeaponScene::Part(near, SPINE);
  gun.BulletHitObject(spine, spine.GetTransform().Position());
  EXPECT_EQ(HitsOn(near), 1);
  EXPECT_EQ(HitsOn(alsoNear), 1);
}

TEST_F(WeaponTraitsTest, PushScalesTheShoveOfTheRagdoll) {
  struct Case {
    float push;
    Vector3 rootImpulse;
  } cases[] = {{1, Vector3(0, 10, 20)}, {3, Vector3(0, 30, 60)}};
  float x = -4;
  for (const Case& c : cases) {
    EnemyInfo& enemy = scene.Character("Enemy", Vector3(x += 4, 0, 10));
    SceneObject& spine = WeaponScene::Part(enemy, SPINE);
    RigidBody& hips = *WeaponScene::Part(enemy, "Body/Hips").GetComponent<RigidBody>();
    const Vector3 at = spine.GetTransform().Position();
    WeaponModel& gun = Held("Pistol", at - Vector3(0, 0, 10), {.push = c.push}, 10);
    auto* probe = SceneObject::Create(scene.engine.Get(), "Probe")->AddComponent<VelocityProbe>();
    probe->body = &hips;
    gun.BulletHitObject(spine, at);
    scene.engine.Step();
    EXPECT_NEAR(glm::length((hips.Velocity() - probe->seen) * hips.Mass() - c.rootImpulse), 0, 1e-3f) << c.push;
    Destroy(&probe->GetSceneObject());
  }
}

TEST_F(WeaponTraitsTest, AProjectileLeadsARunningEnemySoThatItStillHitsIt) {
  EnemyInfo& enemy = scene.Character("Enemy", Vector3(-2, 0, 12));
  HumanConverter& runner = *enemy.Entity();
  runner.MoveTo = MoveTo{enemy.GetTransform().Position(), Vector3(30, 0, 12), Vector3(1, 0, 0)};
  ASSERT_GT(glm::length(runner.Velocity()), 1.0f) << "it runs across the line of fire";
  Held("Bow", Vector3(0, 1.4f, 0), {}, 1);
  ShootAt(WeaponScene::Part(enemy, SPINE));
  // The runner runs as the movement would move it, a frame at a time.
  for (int i = 0; i < 120 && HitsOn(enemy) == 0; ++i) {
    Transform& t = enemy.GetTransform();
    t.SetPosition(t.Position() + runner.Velocity() * (1 / 60.0f));
    scene.engine.Step();
  }
  EXPECT_EQ(HitsOn(enemy), 1) << "the arrow went where the runner was going";
}

TEST_F(WeaponTraitsTest, AProjectileThatLandsRightBesideThePartItWasAimedAtHitsThatPart) {
  EnemyInfo& enemy = scene.Character("Enemy", Vector3(0, 0, 10));
  Held("Bow", Vector3(0, 1.4f, 0), {}, 1);
  SceneObject& head = WeaponScene::Part(enemy, HEAD);
  ShootAt(head);
  FlyingBullet* arrow = nullptr;
  for (FlyingBullet* f : FindObjectsOfType<FlyingBullet>(scene.engine.Get()))
    if (!f->Attached()) arrow = f;
  ASSERT_NE(arrow, nullptr);
  // The arrow strikes something that is no character, a hand's breadth from the head.
  SceneObject& post = *SceneObject::Create(scene.engine.Get(), "Post");
  Collider& postCollider = *post.AddComponent<BoxCollider>();
  ContactPoint contact;
  contact.point = head.GetTransform().Position() + Vector3(0, 0, -0.3f);
  contact.otherCollider = &postCollider;
  Collision collision;
  collision.collider = &postCollider;
  collision.contacts = {contact};
  arrow->OnCollisionEnter(collision);
  EXPECT_EQ(HitsOn(enemy), 1);
}

TEST_F(WeaponTraitsTest, AVeryFastProjectileStillFliesOnItsArcOntoTheHead) {
  EnemyInfo& enemy = scene.Character("Enemy", Vector3(0, 0, 10));
  WeaponModel& bow = Held("Bow", Vector3(0, 1.4f, 0), {}, 1);
  AuthoredField<float>(bow, "_bulletSpeed") = 400;  // where single precision once lost the flatter arc
  ShootAt(WeaponScene::Part(enemy, HEAD));
  for (int i = 0; i < 30 && HitsOn(enemy) == 0; ++i) scene.engine.Step();
  EXPECT_EQ(HitsOn(enemy), 1);
}

TEST(BallisticsElevationTest, TheArcToALowerTargetStartsAboveTheStraightLine) {
  struct Case {
    float speed, h, d;
  } cases[] = {{11, 2, 10}, {30, 0.5f, 15}, {20, -2, 10}};
  constexpr float G = 9.81f;
  for (const Case& c : cases) {
    const float angle = Ballistics::Elevation(c.speed, G, c.h, c.d);
    EXPECT_GT(angle, std::atan2(-c.h, c.d)) << c.speed << " " << c.h;
    // Flying the solution's time along that elevation ends on the target.
    const Ballistics::Solution arc = Ballistics::Solve(c.speed, G, c.h, c.d);
    const float t = arc.flightTime, v = arc.speed;
    EXPECT_NEAR(v * std::cos(angle) * t, c.d, 0.01f) << c.speed << " " << c.h;
    EXPECT_NEAR(v * std::sin(angle) * t - 0.5f * G * t * t, -c.h, 0.01f) << c.speed << " " << c.h;
  }
}
