// Characters of the shipped content on real physics: damage, falls and stand-ups, freezing, layers.
#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/events.h"
#include "progression/game_data_manager.h"
#include "platform/content/resources.h"
#include "platform/instantiate.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "simulation/enemy_info.h"
#include "simulation/freeze_effect_beh.h"
#include "simulation/human_converter.h"
#include "simulation/rag_doll_controller.h"
#include "support/test_engine.h"

namespace {
// What the handlers below heard, in order. It is global because they are free functions, and SetUp
// empties it so that no test sees another's events.
std::vector<std::string> g_events;
void OnKilled(EnemyInfo*) { g_events.push_back("killed"); }
void OnDamaged(EnemyInfo*, int damage) { g_events.push_back("damaged " + std::to_string(damage)); }
void OnFailed() { g_events.push_back("failed"); }

class CharacterTest : public ::testing::Test {
 protected:
  // Subscribes before any character exists, so no event is missed; TearDown undoes it while the
  // engine is still alive.
  void SetUp() override {
    g_events.clear();
    GlobalEvents::Of(engine.Get()).OnEnemyWasKilled.Subscribe<&OnKilled>();
    GlobalEvents::Of(engine.Get()).OnEnemyWasDamaged.Subscribe<&OnDamaged>();
    GlobalEvents::Of(engine.Get()).OnLevelFailed.Subscribe<&OnFailed>();
    SceneObject* ground = SceneObject::Create(engine.Get(), "Ground");
    // The box is 1 high and centred at -0.5, so its top lies at 0, the height at which Spawn
    // places characters by default.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
  }
  void TearDown() override {
    GlobalEvents::Of(engine.Get()).OnEnemyWasKilled.Unsubscribe<&OnKilled>();
    GlobalEvents::Of(engine.Get()).OnEnemyWasDamaged.Unsubscribe<&OnDamaged>();
    GlobalEvents::Of(engine.Get()).OnLevelFailed.Unsubscribe<&OnFailed>();
  }
  // Instantiates a template and moves the copy into place before any frame runs on it.
  EnemyInfo& Spawn(const char* templateName, Vector3 at = {0, 0, 0}) {
    SceneObject* t = engine.Get().GetResources().LoadTemplate(templateName);
    SceneObject* o = Instantiate(*t);
    o->GetTransform().SetPosition(at);
    return *o->GetComponent<EnemyInfo>();
  }
  // Read from a limb, not the root, since the layer changes have to reach the body parts.
  static int LayerOfBody(EnemyInfo& e) { return e.GetTransform().Find("Body/Hips")->GetSceneObject().Layer(); }
  static float HeadHeight(EnemyInfo& e) { return e.GetTransform().Find("Body/Hips/Spine/Head")->Position().y; }
  static float HipsHeight(EnemyInfo& e) { return e.GetTransform().Find("Body/Hips")->Position().y; }

  TestEngine engine;
};
}  // namespace

TEST_F(CharacterTest, AKillAnnouncesDeathBeforeDamageAndADeadCharacterTakesNoMore) {
  EnemyInfo& e = Spawn("Enemy");
  engine.Step();
  // Damage equal to the remaining hit points is the boundary case: reaching exactly zero must
  // kill.
  const int hitPoints = e.HitPoints();
  e.DamageEnemy(hitPoints, false, nullptr);
  EXPECT_EQ(g_events, (std::vector<std::string>{"killed", "damaged " + std::to_string(hitPoints)}));
  EXPECT_TRUE(e.Entity()->IsDead);
  g_events.clear();
  e.DamageEnemy(5, true, nullptr);
  EXPECT_TRUE(g_events.empty()) << "a dead character raises nothing";
}

TEST_F(CharacterTest, AFriendsDeathFailsTheLevel) {
  EnemyInfo& f = Spawn("Friend");
  engine.Step();
  // The level fails only after the kill and the damage were announced, so listeners to those two
  // run before it is lost.
  f.DamageEnemy(100, false, nullptr);
  EXPECT_EQ(g_events, (std::vector<std::string>{"killed", "damaged 100", "failed"}));
}

TEST_F(CharacterTest, LayersCycleAndTheKillZoneKeepsItsOwn) {
  EnemyInfo& e = Spawn("Enemy");
  SceneObject& killZone = e.GetTransform().Find("KillZone")->GetSceneObject();
  const int killZoneLayer = killZone.Layer();
  engine.Step();
  EXPECT_EQ(LayerOfBody(e), LayerMaskStruct::Enemy(engine.Get())) << "body parts take the root's authored layer";
  e.DamageEnemy(1, false, nullptr);
  EXPECT_EQ(LayerOfBody(e), LayerMaskStruct::HitEnemy(engine.Get()));
  EXPECT_TRUE(e.Entity()->IsPaused);
  // Called directly, which ends the hit state at once without stepping through the fall and
  // stand-up times.
  e.ModelStoodUp();
  EXPECT_EQ(LayerOfBody(e), LayerMaskStruct::Enemy(engine.Get()));
  EXPECT_FALSE(e.Entity()->IsPaused);
  EXPECT_EQ(killZone.Layer(), killZoneLayer);
  EXPECT_TRUE(killZone.ActiveSelf());
  e.DamageEnemy(100, false, nullptr);
  EXPECT_EQ(killZone.Layer(), killZoneLayer);
  EXPECT_FALSE(killZone.ActiveSelf()) << "the kill zone is switched off at death";
}

TEST_F(CharacterTest, TheFarDistanceObjectGoesWhenTheBattleStarts) {
  EnemyInfo& e = Spawn("Enemy");
  SceneObject& far = e.GetTransform().Find("FarDistanceDamage")->GetSceneObject();
  engine.Step();
  e.StartBattle();
  EXPECT_FALSE(far.ActiveSelf());
  EXPECT_EQ(e.Controller()->Ragdoll()->Mode(), RagdollMode::Active);
}

TEST_F(CharacterTest, ATopplingCharacterStartsItsFallFromRestWhateverItsBodiesCarried) {
  for (const char* name : {"Enemy", "Friend"}) {
    EnemyInfo& e = Spawn(name);
    e.StartBattle();
    // Running at the player: the bodies follow the animation and carry its speed.
    for (int f = 0; f < 10; ++f) {
      // At sixty frames a second this is a speed of 4, well above the 2 that a body must exceed
      // below to be counted as moving.
      e.GetTransform().Translate(Vector3(0, 0, 4.0f / 60));
      engine.Step();
    }
    std::vector<RigidBody*> bodies;
    for (RigidBody* b : e.GetSceneObject().GetComponentsInChildren<RigidBody>(true))
      if (b->Ragdoll() && glm::length(b->Velocity()) > 2.0f) bodies.push_back(b);
    ASSERT_GE(bodies.size(), 10u) << name << ": at least the ten limbs";
    std::vector<float> speedsAtFall;
    // The callback runs inside DamageEnemy, before physics steps again, so it sees the speeds from
    // which the fall starts.
    e.DamageEnemy(1, true, [&] {
      for (RigidBody* b : bodies) speedsAtFall.push_back(glm::length(b->Velocity()));
    });
    // Had the callback not run, the vector would be empty and differ in length, so this also
    // proves the call.
    EXPECT_EQ(speedsAtFall, std::vector<float>(bodies.size(), 0.0f)) << name << ": every body is stopped";
  }
}

TEST_F(CharacterTest, ASurvivorFallsLiesAndStandsUpAfterTheFallAndStandTimes) {
  EnemyInfo& e = Spawn("Enemy");
  engine.Step(5);
  const GameDataManager& data = *GameDataManager::Instance(engine.Get());
  const float hit = Time::GameTime(engine.Get());
  bool doneAtRest = false;
  RagDollController& c = *e.Controller();
  e.DamageEnemy(1, true, [&] { doneAtRest = true; });
  EXPECT_TRUE(doneAtRest) << "the push runs inside the hit";
  // Dead is the ragdoll's limp state here, not the character's end: this one has survived and
  // returns to Alive below.
  EXPECT_EQ(c.Ragdoll()->State(), RagdollState::Dead);
  EXPECT_FLOAT_EQ(c.Ragdoll()->MappingWeight(), 1);
  engine.Advance(2);
  EXPECT_LT(HeadHeight(e), HipsHeight(e) + 0.05f) << "a limp body collapses";
  // -1 stands for not yet standing. The loop gives up after 2000 frames, and the end of the pause
  // marks the moment of standing.
  float stoodAt = -1;
  ASSERT_TRUE([&] {
    for (int i = 0; i < 2000 && stoodAt < 0; ++i) {
      engine.Step();
      if (!e.Entity()->IsPaused) stoodAt = Time::GameTime(engine.Get());
    }
    return stoodAt > 0;
  }());
  EXPECT_NEAR(stoodAt - hit, data.EnemyFallDownTime + data.EnemyStandUpTime, 0.1f);
  EXPECT_EQ(LayerOfBody(e), LayerMaskStruct::Enemy(engine.Get()));
  EXPECT_EQ(c.Ragdoll()->State(), RagdollState::Alive);
  // The animation leads again: pin weight is near 1 and mapping weight near 0, where the fall had
  // a mapping weight of 1.
  EXPECT_GT(c.Ragdoll()->PinWeight(), 0.95f);
  EXPECT_LT(c.Ragdoll()->MappingWeight(), 0.05f);
  engine.Advance(1.5f);
  EXPECT_GT(HeadHeight(e), HipsHeight(e) + 0.3f) << "standing in the animated pose again";
}

TEST_F(CharacterTest, ASecondHitRestartsTheFallAndTheStandUpComesOnce) {
  EnemyInfo& e = Spawn("Enemy");
  engine.Step(5);
  const GameDataManager& data = *GameDataManager::Instance(engine.Get());
  e.DamageEnemy(1, true, nullptr);
  engine.Advance(2);
  const float second = Time::GameTime(engine.Get());
  // Two seconds after the first hit. Had the first stand-up stayed scheduled, it would come about
  // 2 seconds too early, far outside the tolerance of 0.1.
  e.DamageEnemy(1, true, nullptr);
  int standUps = 0;
  float firstStandUp = -1;
  bool wasPaused = true;
  // Keeps running after the first stand-up so that a late second one would be counted; only a
  // change from paused to unpaused counts.
  for (int i = 0; i < 1500; ++i) {
    engine.Step();
    if (wasPaused && !e.Entity()->IsPaused) {
      ++standUps;
      if (firstStandUp < 0) firstStandUp = Time::GameTime(engine.Get());
    }
    wasPaused = e.Entity()->IsPaused;
  }
  EXPECT_EQ(standUps, 1);
  EXPECT_NEAR(firstStandUp - second, data.EnemyFallDownTime + data.EnemyStandUpTime, 0.1f);
}

TEST_F(CharacterTest, ALethalHitSchedulesNoStandUp) {
  EnemyInfo& e = Spawn("Enemy");
  engine.Step();
  e.DamageEnemy(100, true, nullptr);
  EXPECT_FALSE(e.Controller()->HasPendingRoutine());
  engine.Advance(10);
  EXPECT_TRUE(e.Entity()->IsPaused);
  EXPECT_EQ(LayerOfBody(e), LayerMaskStruct::HitEnemy(engine.Get()));
}

TEST_F(CharacterTest, DestroyingAFallenCharacterCancelsItsStandUp) {
  EnemyInfo& e = Spawn("Enemy");
  engine.Step();
  e.DamageEnemy(1, true, nullptr);
  EXPECT_TRUE(e.Controller()->HasPendingRoutine());
  // Counted after the hit, so the number includes the pending stand-up, and destroying the
  // character has to lower it by exactly one.
  const std::size_t before = engine.Get().Routines().Count();
  Destroy(&e.GetSceneObject());
  engine.Step();
  EXPECT_EQ(engine.Get().Routines().Count(), before - 1);
  engine.Advance(10);  // nothing fires on the destroyed character
}

TEST_F(CharacterTest, FreezesNeverShortenAndAKillWhileFrozenCollapsesAtTheThaw) {
  EnemyInfo& e = Spawn("Enemy");
  engine.Step();
  struct Case {
    float first, second, expected;
  };
  // The longer time wins in either order and times are not added: 2 then 5 leaves 5, and 5 then 2
  // leaves 5, not 7. Both cases use the same character, so the first must thaw before the second.
  for (Case c : {Case{2, 5, 5}, Case{5, 2, 5}}) {
    e.FreezeModel(c.first);
    e.FreezeModel(c.second);
    auto* freeze = e.GetComponent<FreezeEffectBeh>();
    ASSERT_NE(freeze, nullptr);
    EXPECT_FLOAT_EQ(freeze->TimeLeft(), c.expected);
    EXPECT_TRUE(e.Entity()->IsPaused);
    // The extra 0.1 carries the clock past the end, by which the component is gone and the pause
    // lifted.
    engine.Advance(c.expected + 0.1f);
    EXPECT_EQ(e.GetComponent<FreezeEffectBeh>(), nullptr);
    EXPECT_FALSE(e.Entity()->IsPaused);
  }
  e.FreezeModel(-1);
  EXPECT_GT(e.GetComponent<FreezeEffectBeh>()->TimeLeft(), 1e30f) << "a negative duration never runs out";

  // A fresh character, since the first one is now frozen without end.
  EnemyInfo& other = Spawn("Enemy", {3, 0, 0});
  engine.Step();
  other.FreezeModel(1);
  // The kill lands during the freeze, but the ragdoll goes limp only once that 1 second is over;
  // the 1.2 below is enough to pass it.
  other.DamageEnemy(100, false, nullptr);
  EXPECT_NE(other.Controller()->Ragdoll()->State(), RagdollState::Dead) << "stays upright while frozen";
  engine.Advance(1.2f);
  EXPECT_EQ(other.Controller()->Ragdoll()->State(), RagdollState::Dead) << "collapses when the freeze ends";
  EXPECT_TRUE(other.Entity()->IsPaused) << "the dead do not run again at the thaw";
  EXPECT_EQ(other.GetTransform().Children().front()->GetSceneObject().Layer(), LayerMaskStruct::HitEnemy(engine.Get())) << "nor stand among the living";
}
