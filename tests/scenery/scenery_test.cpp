// Scenery on real physics: crates that break for the right hits, lethal objects, scenery that
// animates when a projectile activates it.
#include <gtest/gtest.h>

#include "core/constants.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "scenery/explode_with_children.h"
#include "scenery/scene_object_animation_script.h"
#include "scenery/scene_object_beh.h"
#include "weapons/weapon_scene.h"

namespace {
// A small ball dropped from above onto `target`, on `layer`.
void DropBallOn(SceneObject& target, int layer, float x = 0) {
  // The ball gets no starting speed and falls by its rigid body alone, so between balls dropped at
  // the same place only the layer differs.
  SceneObject* ball = SceneObject::Create(target.GetEngine(), "Ball");
  ball->SetLayer(layer);
  ball->GetTransform().SetPosition(target.GetTransform().Position() + Vector3(x, 1.5f, 0));
  ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
  ball->AddComponent<RigidBody>();
}

// A crate counts as broken only when its mesh is hidden, its collider is off and its first child
// is switched on. The crate needs both components and at least one child.
bool Broken(SceneObject& crate) {
  return !crate.GetComponent<MeshRenderer>()->Enabled() && !crate.GetComponent<Collider>()->Enabled() &&
         crate.GetTransform().GetChild(0)->GetSceneObject().ActiveSelf();
}
}  // namespace

TEST(SceneryTest, ACrateBreaksIntoItsPiecesOnlyForProjectilesAndFallenCharacters) {
  // The two HitEnemy rows differ only in the flag, which shows that the flag decides for that
  // layer. The Enemy and Default rows set the flag too and still expect a whole crate, so it must
  // not open the crate to other layers.
  struct Case {
    const char* layer;
    bool destroyFromEnemy;
    bool breaks;
  } cases[] = {
      {"Bullet", false, true}, {"HitEnemy", true, true}, {"HitEnemy", false, false},
      {"Enemy", true, false},  {"Default", true, false},
  };
  for (const Case& c : cases) {
    // A new scene for each case keeps broken pieces and old balls out of the next one.
    WeaponScene scene;
    SceneObject& crate = scene.Clone("Crate", Vector3(0, 0.5f, 5));
    AuthoredField<bool>(*crate.GetComponent<ExplodeWithChildren>(), "_destroyFromEnemy") = c.destroyFromEnemy;
    DropBallOn(crate, PhysicsLayers::NameToLayer(scene.engine.Get(), c.layer));
    // Sixty steps have to cover both the ball's fall from 1.5 above the crate and the flight of
    // the pieces past 0.5.
    scene.engine.Step(60);
    EXPECT_EQ(Broken(crate), c.breaks) << c.layer << " " << c.destroyFromEnemy;
    if (!c.breaks) continue;
    for (int i = 0; i < crate.GetTransform().ChildCount(); ++i)
      EXPECT_GT(Math::Distance(crate.GetTransform().GetChild(i)->Position(), crate.GetTransform().Position()), 0.5f)
          << "the pieces fly apart";
  }
}

TEST(SceneryTest, AThrownWeaponIsAProjectileThatBreaksACrate) {
  WeaponScene scene;
  SceneObject& crate = scene.Clone("Crate", Vector3(0, 0.5f, 5));
  WeaponModel& axe = scene.Weapon("Axe", Vector3(0, 1, 0));
  AuthoredField<float>(axe, "_attackAnimationDelay") = 0;
  scene.engine.Step();
  axe.Shoot(crate.GetTransform().Position(), RaycastHit{});
  // Stops at the step in which the crate breaks; 120 steps are the limit for an axe that misses.
  for (int i = 0; i < 120 && !Broken(crate); ++i) scene.engine.Step();
  EXPECT_TRUE(Broken(crate));
}

TEST(SceneryTest, ALethalObjectKillsEnemiesThatTouchItAndSparesFriends) {
  WeaponScene scene;
  SceneObject& spikes = scene.Clone("SpikeTrap", Vector3(0, 0, 5));
  EXPECT_EQ(spikes.Layer(), LayerMaskStruct::EnemyKillZone(scene.engine.Get()));
  EnemyInfo& enemy = scene.Character("Enemy", Vector3(-3, 0, 5));
  EnemyInfo& buddy = scene.Character("Friend", Vector3(3, 0, 5));
  // Being spared means losing no hit points at all, so the starting value is kept for an exact
  // comparison.
  const int friendHitPoints = buddy.HitPoints();
  for (int i = 0; i < 120 && enemy.HitPoints() > 0; ++i) {
    // Both walk into the spikes.
    enemy.GetTransform().Translate(Vector3(0.05f, 0, 0));
    // The two mirror each other: each starts 3 away and moves 0.05 a step, so both would reach the
    // trap's centre after 60 steps. When the enemy dies and the loop ends, the friend has walked
    // just as far.
    buddy.GetTransform().Translate(Vector3(-0.05f, 0, 0));
    scene.engine.Step();
  }
  EXPECT_LE(enemy.HitPoints(), 0);
  EXPECT_EQ(buddy.HitPoints(), friendHitPoints);
}

TEST(SceneryTest, AProjectileActivatesScenerySoItAnimatesOnce) {
  WeaponScene scene;
  SceneObject& gate = scene.Clone("Gate", Vector3(0, 0, 5));
  SceneObjectBeh& beh = *gate.GetComponent<SceneObjectBeh>();
  int activations = 0;
  beh.OnActivated.push_back([&] { ++activations; });
  Transform& hinge = *gate.GetTransform().Find("Hinge");
  SceneObject& target = gate.GetTransform().Find("Target")->GetSceneObject();
  // A copy, since hinge is a reference and its rotation changes once the gate is activated.
  const Quaternion closed = hinge.LocalRotation();

  // This ball goes first and alone, so an activation by a layer that isn't a projectile can't be
  // mistaken for one by the bullets.
  DropBallOn(gate, LayerMaskStruct::Default(scene.engine.Get()), -0.3f);
  scene.engine.Step(60);
  EXPECT_EQ(activations, 0) << "only projectiles activate";
  DropBallOn(gate, LayerMaskStruct::Bullet(scene.engine.Get()), 0.1f);
  // The second bullet tests that a further hit doesn't activate the gate again. The balls start
  // 0.25 apart with a radius of 0.1, so they don't overlap.
  DropBallOn(gate, LayerMaskStruct::Bullet(scene.engine.Get()), 0.35f);
  for (int i = 0; i < 120 && activations == 0; ++i) scene.engine.Step();
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(target.ActiveSelf()) << "hidden only at the end of its interpolation";
  scene.engine.Advance(1.5f);
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(target.ActiveSelf());
  // Turning the forward vector by both rotations and measuring the angle between the results gives
  // the swing from the closed pose, whatever rotation the gate started with.
  EXPECT_NEAR(Math::Angle(hinge.LocalRotation() * Math::Forward, closed * Math::Forward), 100, 0.5f);
  // A direct call after the animation has ended must be ignored as well.
  beh.Activate();
  EXPECT_EQ(activations, 1);
}

TEST(SceneryTest, RelativeTargetsReferToThePoseWhenTheLevelWasMade) {
  TestEngine engine(TestEngine::Fixtures() / "weapons");
  SceneObject* door = SceneObject::Create(engine.Get(), "Door");
  door->GetTransform().SetLocalPosition(Vector3(1, 0, 0));
  SceneObject* rig = SceneObject::Create(engine.Get(), "Rig");
  // The rig must be inactive until its record is filled in; otherwise the initial poses would be
  // saved before there was a target to save.
  rig->SetActive(false);
  auto* script = rig->AddComponent<SceneObjectAnimationScript>();
  SceneObjectAnimationScript::ObjectAnimationState record;
  record.TargetObject = door;
  record.LocalPosition = Vector3(0, 2, 0);
  record.Duration = 1;
  record.IsRelative = true;
  AuthoredField<std::vector<SceneObjectAnimationScript::ObjectAnimationState>>(*script, "_animatedStates") = {record};
  rig->SetActive(true);  // the initial poses are saved now
  // Moving the door after the save separates the two possible bases: the saved pose gives a target
  // of (1, 0, 0) + (0, 2, 0) = (1, 2, 0), while the current one would give (5, 2, 0).
  door->GetTransform().SetLocalPosition(Vector3(5, 0, 0));
  script->PlayAnimation();
  engine.Advance(0.5f);
  // The door starts at x = 5 and heads for x = 1, so after half of the one-second duration it is
  // at 5 - 4 * 0.5 = 3.
  EXPECT_NEAR(door->GetTransform().LocalPosition().x, 3, 0.1f) << "half way from where it is now";
  // Brings the total to 1.1 s, past the duration, so the door must rest on its target and not
  // merely near it.
  engine.Advance(0.6f);
  EXPECT_LT(Math::Distance(door->GetTransform().LocalPosition(), Vector3(1, 2, 0)), 1e-5f);

  record.IsRelative = false;
  record.Duration = 0;
  // With IsRelative off this is the final position itself; neither the saved pose nor the current
  // one is added.
  record.LocalPosition = Vector3(0, 0, 7);
  script->PlayAnimations({record});
  engine.Step();
  EXPECT_EQ(door->GetTransform().LocalPosition(), Vector3(0, 0, 7)) << "no duration: there in the first frame";
}

TEST(SceneryTest, CharacterEffectsReactOnlyToTheirOwnCharacter) {
  WeaponScene scene;
  EnemyInfo& hit = scene.Character("Enemy", Vector3(-1, 0, 5));
  EnemyInfo& other = scene.Character("Enemy", Vector3(1, 0, 5));
  auto wound = [](EnemyInfo& e) { return e.GetTransform().Find("Wound")->GetSceneObject().ActiveSelf(); };
  // Returns the material pointer, so the comparisons below are about which material is worn, not
  // about its colours.
  auto skin = [](EnemyInfo& e) { return e.GetComponent<SkinnedMeshRenderer>()->sharedMaterial; };
  Material* alive = skin(hit);
  EXPECT_FALSE(wound(hit)) << "shown by switching on, so hidden at first";
  // No step runs between a hit and its checks, so wound and skin must change within the
  // DamageEnemy call.
  hit.DamageEnemy(1, true, nullptr);
  EXPECT_TRUE(wound(hit));
  EXPECT_FALSE(wound(other));
  EXPECT_EQ(skin(hit), alive) << "still alive";
  hit.DamageEnemy(100, true, nullptr);
  EXPECT_NE(skin(hit), alive);
  EXPECT_EQ(skin(hit), scene.engine.Get().GetResources().LoadAsset<Material>("DeadSkin"));
  // Both enemies began with the same material pointer, so this also shows that death swaps the
  // pointer on one renderer and leaves the other's alone.
  EXPECT_EQ(skin(other), alive);
}

TEST(SceneryTest, AHangingLogShotDownSwingsIntoTheWayBelowAndKillsWhoeverRunsThere) {
  TestEngine engine;
  SceneObject& log = *Instantiate(*engine.Get().GetResources().LoadTemplate("Log"));
  EnemyInfo& enemy = *Instantiate(*engine.Get().GetResources().LoadTemplate("Enemy"))->GetComponent<EnemyInfo>();
  enemy.GetTransform().SetPosition(Vector3(0, 0, -3));
  engine.Step(3);
  enemy.StartBattle();
  engine.Step(3);
  // Puts the enemy at one end and moves it to the other in 120 equal parts, 6 / 120 = 0.05 a step
  // for the runs here. It stops early if the enemy dies, so callers read the outcome from the hit
  // points.
  auto runAcross = [&](float from, float to) {
    enemy.GetTransform().SetPosition(Vector3(0, 0, from));
    for (int i = 0; i < 120 && enemy.HitPoints() > 0; ++i) {
      enemy.GetTransform().Translate(Vector3(0, 0, (to - from) / 120));
      engine.Step();
    }
  };
  // This run is the control: without it, a death in the second run could come from a log that
  // blocks the way even when raised.
  runAcross(-3, 3);
  EXPECT_GT(enemy.HitPoints(), 0) << "under the raised log the way is free";
  log.GetComponent<SceneObjectBeh>()->Activate();
  // Gives the log time to swing down while the enemy waits at z = 3, where the run back begins.
  engine.Advance(0.6f);
  runAcross(3, -3);
  EXPECT_LE(enemy.HitPoints(), 0) << "the log hangs in the way";
}
