#include "battle_scene.h"

#include <cstdio>

#include "app/game_layers.h"
#include "core/events.h"
#include "flow/game_controller.h"
#include "platform/content/resources.h"
#include "platform/instantiate.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene_query.h"
#include "scenery/scene_object_animation_script.h"
#include "simulation/enemy_info.h"
#include "simulation/entity_manager.h"
#include "simulation/human_converter.h"
#include "simulation/player_converter.h"
#include "weapons/flying_bullet.h"
#include "weapons/weapon_model.h"

namespace {
constexpr int ARROWS = 4;
constexpr int COLUMNS = 6;
constexpr int MAX_WARM_UP_FRAMES = 120;

Vector3 Place(int i) { return {(i % COLUMNS) * 2.0f - 5, 0, 20.0f + (i / COLUMNS) * 2.0f}; }
}  // namespace

Battle::Battle(int count) : characters(count) {
  RegisterGameLayers(engine);
  EntityManager::Init(engine);
  // The levels' ground: a plane 80 by 400 (the plane mesh's 10 by 10, scaled).
  SceneObject* ground = SceneObject::Create(engine, "Ground");
  ground->GetTransform().SetLocalScale({8, 1, 40});
  ground->AddComponent<PlaneCollider>();
  SceneObject::Create(engine, "Main Camera")->AddComponent<Camera>()->isMain = true;
  SceneObject* player = Instantiate(*engine.GetResources().LoadTemplate("Player"));
  SceneObject* enemy = engine.GetResources().LoadTemplate("Enemy");
  for (int i = 0; i < characters; ++i) Instantiate(*enemy)->GetTransform().SetPosition(Place(i));
  // Warm up: physics has stepped and everyone stands where they were put, before any hit.
  while (warmUpFrames < MAX_WARM_UP_FRAMES && !(PhysicsWorld::Of(engine).Stats().steps > 0 && AllInPlace())) {
    engine.Step(FRAME);
    ++warmUpFrames;
  }
  const Vector3 target = player->GetTransform().Position();
  // Arrows shot high over the player's back: they stay in flight for the whole measurement.
  WeaponModel* bow = Instantiate(*engine.GetResources().LoadTemplate("Bow"))->GetComponent<WeaponModel>();
  bow->SetPreviewOnly();  // shoots only here, not at the player's taps
  bow->GetTransform().SetPosition({0, 1.5f, 0});
  for (int a = 0; a < ARROWS; ++a) bow->Shoot({a * 10.0f - 15, 60, -150}, RaycastHit{});
  // A log hung over the way that swings down for longer than the measurement runs.
  SceneObject* log = Instantiate(*engine.GetResources().LoadTemplate("Log"));
  log->GetTransform().SetPosition({6, 0, 10});
  SceneObjectAnimationScript::ObjectAnimationState swing;
  swing.TargetObject = &log->GetTransform().Find("Board")->GetSceneObject();
  swing.LocalRotation = Math::Euler({0, 0, 90});
  swing.Duration = 60;
  swing.IsRelative = true;
  log->GetComponent<SceneObjectAnimationScript>()->PlayAnimations({swing});
  // A thrown axe that can run the slow-motion dips.
  WeaponModel* axe = Instantiate(*engine.GetResources().LoadTemplate("Axe"))->GetComponent<WeaponModel>();
  axe->SetWorkAsBullet();
  dipper = axe->GetComponent<FlyingBullet>();
  // Everyone runs at the player; a third of them are thrown down as ragdolls, as in a battle. The
  // measurement begins as they fall: until the first of them comes to rest (about two seconds on),
  // every crowd has the same share of its bodies awake, whatever its size.
  int i = 0;
  for (const auto& h : EntityManager::Enemies(engine)) {
    EnemyConverter* e = h.Get();
    if (!e) continue;
    const Vector3 from = e->GetTransform().Position();
    e->MoveTo = MoveTo{from, target, Math::Normalized(target - from)};
    e->StartBattle();
    if (i++ % 3 == 0) e->GetEnemyInfo()->DamageEnemy(1, true, nullptr);
  }
  for (int f = 0; f < 5; ++f) engine.Step(FRAME);
}

bool Battle::AllInPlace() {
  int i = 0;
  for (const auto& h : EntityManager::Enemies(engine)) {
    const EnemyConverter* e = h.Get();
    if (!e) continue;
    if (Math::Distance(e->GetTransform().Position(), Place(i++)) > 0.05f) return false;
  }
  return i > 0;
}
int Battle::InFlight() {
  int n = 0;
  for (FlyingBullet* f : FindObjectsOfType<FlyingBullet>(engine))
    if (!f->Attached()) ++n;
  return n;
}
std::string Battle::Scene() {
  const PhysicsStats s = PhysicsWorld::Of(engine).Stats();
  char line[256];
  std::snprintf(line, sizeof line,
                "%d characters (a third down), %d arrows flying, a log swinging down; %d bodies (%d simulated, %d "
                "awake), %d joints, %d pairs, %d manifolds, %d trigger overlaps; warmed up %d frames",
                characters, InFlight(), s.bodies, s.simulated, s.awake, s.joints, s.pairs, s.manifolds,
                s.triggerPairs, warmUpFrames);
  return line;
}
