// What a hit does: which damage reaches the character, the push of its ragdoll, hit effects that
// keep it standing, and the hidden hand after a throw.
#include <gtest/gtest.h>

#include <limits>

#include "core/constants.h"
#include "core/events.h"
#include "progression/game_data_manager.h"
#include "core/timers.h"
#include "platform/content/resources.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene_query.h"
#include "platform/time.h"
#include "scenery/weapon_effects.h"
#include "simulation/freeze_effect_beh.h"
#include "weapons/flying_bullet.h"
#include "weapons/weapon_scene.h"

namespace {
// Fires hits at cloned characters and checks the damage reported, the impulse on the bodies and
// the state of the weapon afterwards. OnDamaged appends each reported amount to this shared list,
// which SetUp empties and tests empty again once their own preparation may have added to it. Many
// tests call BulletHitObject directly, which skips aim and flight; others raise OnShootInPoint or
// call TryInstantShoot. Pushes on the ragdoll root arrive a frame after the hit, so they are read
// after a Step, against the velocity a VelocityProbe saw earlier in that frame.
std::vector<int> g_damages;
void OnDamaged(EnemyInfo*, int damage) { g_damages.push_back(damage); }

class WeaponHitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list outlives each fixture, so amounts from an earlier test would otherwise still be in
    // it.
    g_damages.clear();
    GlobalEvents::Of(scene.engine.Get()).OnEnemyWasDamaged.Subscribe<&OnDamaged>();
  }
  WeaponScene scene;
};

const char* const HEAD = "Body/Hips/Spine/Head";
const char* const SPINE = "Body/Hips/Spine";

// Projectiles of earlier cases may still be flying, so compare this count with one taken before
// the shot rather than with a fixed number.
std::size_t InFlight(Engine& engine) {
  std::size_t n = 0;
  for (FlyingBullet* f : FindObjectsOfType<FlyingBullet>(engine))
    if (!f->Attached()) ++n;
  return n;
}
}  // namespace

TEST_F(WeaponHitTest, HeadHitsCountFiveTimesAndAnUnlimitedHeadHitWrapsAround) {
  // A damage of -1 stands for the largest int, 2147483647. Five times that is 10737418235, which
  // wraps in 32 bits to 2147483643, still positive and therefore still deadly. On the spine the
  // factor is 1 and nothing wraps.
  struct Case {
    int damage;
    const char* part;
    int expected;
  } cases[] = {
      {10, HEAD, 50},
      {10, SPINE, 10},
      {-1, HEAD, 2147483643},
      {-1, SPINE, std::numeric_limits<int>::max()},
  };
  WeaponModel& gun = scene.Weapon("Pistol");
  for (const Case& c : cases) {
    AuthoredField<int>(gun, "_damage") = c.damage;
    // A new enemy for each case, since a character killed by an earlier case would report no
    // damage.
    EnemyInfo& enemy = scene.Character("Enemy", Vector3(0, 0, 10));
    g_damages.clear();
    SceneObject& part = WeaponScene::Part(enemy, c.part);
    gun.BulletHitObject(part, part.GetTransform().Position());
    // Comparing the whole list also catches a hit that is reported twice.
    EXPECT_EQ(g_damages, std::vector<int>{c.expected}) << c.damage << " on " << c.part;
  }
}

TEST_F(WeaponHitTest, OnlyCharacterLayersAreHitAndFriendsAreHitLikeEnemies) {
  WeaponModel& gun = scene.Weapon("Pistol");
  EnemyInfo& buddy = scene.Character("Friend", Vector3(2, 0, 10));
  SceneObject& spine = WeaponScene::Part(buddy, SPINE);
  gun.BulletHitObject(spine, spine.GetTransform().Position());
  // The pistol's authored damage, unchanged because the spine has no multiplier.
  EXPECT_EQ(g_damages, std::vector<int>{10});

  EnemyInfo& enemy = scene.Character("Enemy", Vector3(-2, 0, 10));
  SceneObject& body = WeaponScene::Part(enemy, SPINE);
  // Only the spine changes layer; the enemy above it stays as it was, so the layer of the part
  // that was hit is what decides.
  body.SetLayer(LayerMaskStruct::Default(scene.engine.Get()));
  gun.BulletHitObject(body, body.GetTransform().Position());
  // The list was not cleared in between, so the single entry is still the friend's.
  EXPECT_EQ(g_damages.size(), 1u) << "a part on another layer is not a character";
}

TEST_F(WeaponHitTest, TheHitPartIsPushedAtOnceAndTheRagdollRootOneFrameLater) {
  EnemyInfo& enemy = scene.Character("Enemy", Vector3(0, 0, 10));
  SceneObject& head = WeaponScene::Part(enemy, HEAD);
  RigidBody& headBody = *head.GetComponent<RigidBody>();
  RigidBody& hips = *WeaponScene::Part(enemy, "Body/Hips").GetComponent<RigidBody>();
  const Vector3 at = head.GetTransform().Position();
  WeaponModel& gun = scene.Weapon("Pistol", at - Vector3(0, 0, 10));  // flight direction (0, 0, 1)
  // The probe reads the velocity after the frame's physics but before the delayed push, so the
  // difference taken later holds the push without gravity or joint forces.
  auto* probe = SceneObject::Create(scene.engine.Get(), "Probe")->AddComponent<VelocityProbe>();
  probe->body = &hips;

  gun.BulletHitObject(head, at);
  EXPECT_TRUE(scene.engine.Log().Contains("BulletHitObject Head  mass 10"));
  const Vector3 headImpulse = headBody.Velocity() * headBody.Mass();
  // The re-layering after the push rebuilds the bodies, which shifts their velocities a little.
  EXPECT_NEAR(glm::length(headImpulse - Vector3(0, 0, 2)), 0, 0.1f) << "20 x 0.1 on the hit part";
  EXPECT_NEAR(glm::length(hips.Velocity()), 0, 0.01f) << "the root waits a frame";

  scene.engine.Step();
  // Velocity change times mass gives the impulse back: 20 along the flight and 10 upwards. With
  // the probe's reading taken off, the tolerance can be far tighter than for the head.
  const Vector3 rootImpulse = (hips.Velocity() - probe->seen) * hips.Mass();
  EXPECT_NEAR(glm::length(rootImpulse - Vector3(0, 10, 20)), 0, 1e-3f);
}

TEST_F(WeaponHitTest, TheShotLeavesTheAttackAnimationDelayOfGameTimeAfterTheEvent) {
  // The delay counts in game time, so 0.1 seconds at half speed take 0.2 real seconds. The last
  // case has no delay and must fire inside the event.
  struct Case {
    float delay, timeScale, realSeconds;
  } cases[] = {{0.1f, 1, 0.1f}, {0.1f, 0.5f, 0.2f}, {0, 1, 0}};
  for (const Case& c : cases) {
    Time::SetTimeScale(scene.engine.Get(), c.timeScale);
    WeaponModel& bow = scene.Weapon("Bow", Vector3(0, 1, 0));
    AuthoredField<float>(bow, "_attackAnimationDelay") = c.delay;
    scene.engine.Step();
    int attacks = 0;
    bow.OnPlayAttack = [&] { ++attacks; };
    const std::size_t before = InFlight(scene.engine.Get());
    GlobalEvents::Of(scene.engine.Get()).OnShootInPoint.Raise(Vector3(0, 1, 30), RaycastHit{});
    EXPECT_EQ(attacks, 1) << c.delay << " at " << c.timeScale;
    if (c.delay > 0) {
      EXPECT_EQ(InFlight(scene.engine.Get()), before) << "nothing leaves with the event";
      // Stops 0.03 seconds short of the moment and then goes 0.02 past it. For the slowed case
      // that is 0.17 and 0.22 real seconds around 0.2.
      scene.engine.Advance(c.realSeconds - 0.03f);
      EXPECT_EQ(InFlight(scene.engine.Get()), before) << c.delay << " at " << c.timeScale;
      scene.engine.Advance(0.05f);
    }
    EXPECT_EQ(InFlight(scene.engine.Get()), before + 1) << c.delay << " at " << c.timeScale;
    // A bow left in the scene would answer the next case's event too and add a projectile to its
    // count.
    Destroy(&bow.GetSceneObject());
  }
}

TEST_F(WeaponHitTest, PushOnlyAtHeadLeavesTheRagdollRootUnpushedByOtherParts) {
  struct Case {
    bool onlyAtHead;
    const char* part;
    bool pushed;
  } cases[] = {{false, HEAD, true}, {false, SPINE, true}, {true, HEAD, true}, {true, SPINE, false}};
  // Raised by 3 before each use, giving x of -3, 0, 3 and 6, so that fallen ragdolls of earlier
  // cases lie clear of the next one.
  float x = -6;
  for (const Case& c : cases) {
    GameDataManager::Instance(scene.engine.Get())->PushOnlyAtHead = c.onlyAtHead;
    EnemyInfo& enemy = scene.Character("Enemy", Vector3(x += 3, 0, 10));
    SceneObject& part = WeaponScene::Part(enemy, c.part);
    RigidBody& hips = *WeaponScene::Part(enemy, "Body/Hips").GetComponent<RigidBody>();
    const Vector3 at = part.GetTransform().Position();
    WeaponModel& gun = scene.Weapon("Pistol", at - Vector3(0, 0, 10));
    auto* probe = SceneObject::Create(scene.engine.Get(), "Probe")->AddComponent<VelocityProbe>();
    probe->body = &hips;
    gun.BulletHitObject(part, at);
    // Rules out the other reason for a missing push, namely that the character never toppled.
    EXPECT_LE(enemy.HitPoints(), 0) << "every case falls into its ragdoll";
    scene.engine.Step();
    const Vector3 rootImpulse = (hips.Velocity() - probe->seen) * hips.Mass();
    // In the unpushed case the root must gain nothing at all between the probe's reading and the
    // end of the frame.
    const Vector3 expected = c.pushed ? Vector3(0, 10, 20) : Vector3(0);
    EXPECT_NEAR(glm::length(rootImpulse - expected), 0, 1e-3f) << c.onlyAtHead << " " << c.part;
    Destroy(&probe->GetSceneObject());
  }
}

TEST_F(WeaponHitTest, AHitEffectThatRefusesTheRagdollKeepsTheCharacterStandingAndUnpushed) {
  struct Case {
    std::vector<std::string> effects;
    bool canTopple;
  } cases[] = {
      {{}, true},
      {{"EffectChangeMaterial"}, true},
      {{"EffectChangeMaterial", "EffectFreeze"}, false},
      {{"EffectAnimateEnemy", "EffectInstantiateObject"}, false},
  };
  for (const Case& c : cases) {
    WeaponModel& gun = scene.Weapon("Pistol");
    std::vector<Handle<EffectBase>> effects;
    // Effects are found by type name in the engine's registry and cast without a check, so each
    // name in the table must be a registered type derived from EffectBase.
    for (const std::string& name : c.effects)
      effects.emplace_back(static_cast<EffectBase*>(gun.GetSceneObject().AddComponent(*gun.GetEngine().GetResources().Types().Find(name))));
    AuthoredField<std::vector<Handle<EffectBase>>>(gun, "_hitEffects") = effects;
    // One refusing effect is enough: the material change alone allows the ragdoll, but adding the
    // freeze to it forbids it. An empty list allows it.
    EXPECT_EQ(gun.CanActivateRagDollOnHit(), c.canTopple) << c.effects.size();
  }

  WeaponModel& gun = scene.Weapon("Pistol");
  auto* freeze = gun.GetSceneObject().AddComponent<EffectFreeze>();
  // Far longer than the two frames stepped below, so the freeze is still on when the velocity is
  // read.
  AuthoredField<float>(*freeze, "_duration") = 2;
  AuthoredField<std::vector<Handle<EffectBase>>>(gun, "_hitEffects") = {Handle<EffectBase>(freeze)};
  EnemyInfo& enemy = scene.Character("Enemy", Vector3(0, 0, 10));
  SceneObject& head = WeaponScene::Part(enemy, HEAD);
  RigidBody& hips = *WeaponScene::Part(enemy, "Body/Hips").GetComponent<RigidBody>();
  gun.BulletHitObject(head, head.GetTransform().Position() + Vector3(0, 0, -0.1f));
  ActiveRagdoll& ragdoll = *enemy.GetSceneObject().GetComponentInChildren<ActiveRagdoll>();
  EXPECT_EQ(ragdoll.State(), RagdollState::Alive);
  EXPECT_NE(enemy.GetComponent<FreezeEffectBeh>(), nullptr) << "the hit effects still play";
  // The root push would come a frame after the hit, so a check without stepping would pass even if
  // a push were on its way.
  scene.engine.Step(2);
  // The bound sits halfway between no push and the 2 units a second that an impulse of 20 gives a
  // mass of 10.
  EXPECT_LT(hips.Velocity().z, 1.0f) << "no push (it would give 2 units a second forward) without the ragdoll";
}

TEST_F(WeaponHitTest, AHitOnADeadCharacterDamagesNothingButStillPlaysTheHitEffects) {
  EnemyInfo& enemy = scene.Character("Enemy", Vector3(0, 0, 10));
  enemy.DamageEnemy(100, true, nullptr);
  ASSERT_LE(enemy.HitPoints(), 0);
  // The killing blow above was itself reported, so it has to be dropped before the shot is judged.
  g_damages.clear();
  WeaponModel& gun = scene.Weapon("Pistol");
  auto* recolour = gun.GetSceneObject().AddComponent<EffectChangeMaterial>();
  Material* ice = scene.engine.Get().GetResources().LoadAsset<Material>("WeaponIce");
  AuthoredField<Material*>(*recolour, "_newMaterial") = ice;
  AuthoredField<std::vector<Handle<EffectBase>>>(gun, "_hitEffects") = {Handle<EffectBase>(recolour)};
  SceneObject& spine = WeaponScene::Part(enemy, SPINE);
  gun.BulletHitObject(spine, spine.GetTransform().Position());
  EXPECT_TRUE(g_damages.empty());
  // Compares pointers, so the renderer must share the loaded asset itself and not a copy of it.
  EXPECT_EQ(enemy.GetComponent<SkinnedMeshRenderer>()->sharedMaterial, ice);
}

TEST_F(WeaponHitTest, AThrowHidesTheHeldWeaponForFourTenthsOfASecond) {
  WeaponModel& axe = scene.Weapon("Axe", Vector3(0, 1, 0));
  // With no delay the throw happens inside Raise, which lets the test check the hidden axe without
  // stepping.
  AuthoredField<float>(axe, "_attackAnimationDelay") = 0;
  scene.engine.Step();  // the held copy joins the shots in its first frame
  int attacks = 0;
  axe.OnPlayAttack = [&] { ++attacks; };
  GlobalEvents::Of(scene.engine.Get()).OnShootInPoint.Raise(Vector3(0, 1, 20), RaycastHit{});
  EXPECT_EQ(attacks, 1);
  EXPECT_FALSE(axe.GetSceneObject().ActiveSelf()) << "hidden inside the shot event, with no delay";
  std::vector<FlyingBullet*> flying;
  for (FlyingBullet* f : FindObjectsOfType<FlyingBullet>(scene.engine.Get()))
    if (!f->Attached()) flying.push_back(f);
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_TRUE(flying[0]->GetComponent<WeaponModel>()->WorkAsBullet());
  // Having no parent, the copy is not switched off along with the held axe and does not follow it.
  EXPECT_EQ(flying[0]->GetTransform().Parent(), nullptr);

  // With a duration of 0.4 seconds the axe is checked at 0.35, still hidden, and at 0.41, shown
  // again.
  scene.engine.Advance(WeaponModel::FREE_HANDS_DURATION - 0.05f);
  EXPECT_FALSE(axe.GetSceneObject().ActiveSelf());
  scene.engine.Advance(0.06f);
  EXPECT_TRUE(axe.GetSceneObject().ActiveSelf());
  // Being hidden must not cost the axe its place among the shots: once shown again it answers the
  // event, and the count goes from 1 to exactly 2.
  GlobalEvents::Of(scene.engine.Get()).OnShootInPoint.Raise(Vector3(0, 1, 20), RaycastHit{});
  EXPECT_EQ(attacks, 2) << "the thrown copy does not shoot";
}

TEST_F(WeaponHitTest, ARunnerFarFromAnythingIsShotInTheHeadWhereItRunsAndPushedFromThere) {
  // Alone in the open, its bodies are parked where Bullet last had them while it runs on.
  EnemyInfo& enemy = scene.Character("Enemy", Vector3(0, 0, 20));
  ActiveRagdoll& ragdoll = *enemy.GetSceneObject().GetComponentInChildren<ActiveRagdoll>();
  // Moves the root 0.05 units a frame, so after 90 frames the enemy is at x 4.5, well away from
  // where it started.
  for (int f = 1; f <= 90; ++f) {
    enemy.GetTransform().SetPosition(Vector3(0.05f * f, 0, 20));
    scene.engine.Step();
  }
  // The rest of the test means something only if the bodies really were left behind, so it stops
  // here otherwise.
  ASSERT_TRUE(ragdoll.BodiesParked());
  SceneObject& head = WeaponScene::Part(enemy, HEAD);
  const Vector3 at = head.GetComponent<Collider>()->WorldCenter();
  WeaponModel& gun = scene.Weapon("Pistol", at - Vector3(0, 0, 10));
  AuthoredField<int>(gun, "_damage") = 10;
  g_damages.clear();
  // The bodies must be brought back to the running pose before the ray is cast, or it would pass
  // through the spot where the head is seen. The reported 50 is 10 times the head's factor of 5,
  // so the ray met the head and not another part.
  gun.TryInstantShoot(at, nullptr);
  EXPECT_EQ(g_damages, std::vector<int>{50}) << "a head hit where the head is now";
  EXPECT_FALSE(ragdoll.BodiesParked());
  // Taken after the shot and before any frame, as the place the fall has to start from.
  const Vector3 hips = WeaponScene::Part(enemy, "Body/Hips").GetTransform().Position();
  scene.engine.Step(10);
  const Vector3 now = WeaponScene::Part(enemy, "Body/Hips").GetTransform().Position();
  // Bodies still at an old place along the run would put the hips much further off than 0.3 on x.
  // The shot flies along z, so x should hardly change.
  EXPECT_NEAR(now.x, hips.x, 0.3f) << "thrown down from where it stood, not from where its bodies were left";
  EXPECT_GT(now.z, hips.z + 0.1f) << "pushed along the shot";
}
