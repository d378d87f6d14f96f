// A whole battle frame of the game: 30 characters of the shipped content running at the player,
// the registry's systems, animation, ragdoll blending and physics, a few arrows in flight, a
// slow-motion dip and a door swinging open; the time and the heap allocations of a frame once the
// battle is under way.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "alloc_counter.h"
#include "core/events.h"
#include "flow/game_controller.h"
#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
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
constexpr int CHARACTERS = 30;
constexpr int ARROWS = 4;
constexpr float FRAME = 1.0f / 60;

struct Battle {
  LogCapture quiet;
  Engine engine;
  Battle() {
    EntityManager::Init();
    SceneObject* ground = SceneObject::Create("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
    SceneObject::Create("Main Camera")->AddComponent<Camera>()->isMain = true;
    SceneObject* player = Instantiate(*engine.GetResources().LoadTemplate("Player"));
    SceneObject* enemy = engine.GetResources().LoadTemplate("Enemy");
    for (int i = 0; i < CHARACTERS; ++i) {
      SceneObject* e = Instantiate(*enemy);
      e->GetTransform().SetPosition({(i % 6) * 2.0f - 5, 0, 20.0f + (i / 6) * 2.0f});
    }
    engine.Step(FRAME);
    // Everyone runs at the player; a third of them are down as ragdolls, as in a battle.
    const Vector3 target = player->GetTransform().Position();
    int i = 0;
    for (const auto& h : EntityManager::Enemies) {
      EnemyConverter* e = h.Get();
      const Vector3 from = e->GetTransform().Position();
      e->MoveTo = MoveTo{from, target, Math::Normalized(target - from)};
      e->StartBattle();
      if (i++ % 3 == 0) e->GetEnemyInfo()->DamageEnemy(1, true, nullptr);
    }
    for (int f = 0; f < 60; ++f) engine.Step(FRAME);

    // Arrows shot high over the player's back: they stay in flight for the whole measurement.
    WeaponModel* bow = Instantiate(*engine.GetResources().LoadTemplate("Bow"))->GetComponent<WeaponModel>();
    bow->SetPreviewOnly();  // shoots only here, not at the player's taps
    bow->GetTransform().SetPosition({0, 1.5f, 0});
    for (int a = 0; a < ARROWS; ++a) bow->Shoot({a * 10.0f - 15, 60, -150}, RaycastHit{});
    // A door that swings open for longer than the measurement runs.
    SceneObject* gate = Instantiate(*engine.GetResources().LoadTemplate("Gate"));
    gate->GetTransform().SetPosition({6, 0, 10});
    SceneObjectAnimationScript::ObjectAnimationState swing;
    swing.TargetObject = &gate->GetTransform().Find("Hinge")->GetSceneObject();
    swing.LocalRotation = Math::Euler({0, -100, 0});
    swing.Duration = 60;
    swing.IsRelative = true;
    gate->GetComponent<SceneObjectAnimationScript>()->PlayAnimations({swing});
    // A thrown axe that runs the slow-motion dips.
    WeaponModel* axe = Instantiate(*engine.GetResources().LoadTemplate("Axe"))->GetComponent<WeaponModel>();
    axe->SetWorkAsBullet();
    dipper = axe->GetComponent<FlyingBullet>();
    for (int f = 0; f < 10; ++f) engine.Step(FRAME);
  }
  // Every launched arrow still flying.
  static int InFlight() {
    int n = 0;
    for (FlyingBullet* f : FindObjectsOfType<FlyingBullet>())
      if (!f->Attached()) ++n;
    return n;
  }
  FlyingBullet* dipper = nullptr;
};

void BM_BattleFrame(benchmark::State& state) {
  Battle battle;
  const int arrows = Battle::InFlight();
  // A dip lasts half a second: a new one starts when it ends. Its start (the routine's frame) is
  // counted apart, so that the per-frame figure is the running systems alone.
  std::size_t dipStartAllocs = 0;
  int dips = 0;
  const std::size_t before = AllocCounter::Count();
  for (auto _ : state) {
    if (!FlyingBullet::delayEffect) {
      const std::size_t start = AllocCounter::Count();
      battle.dipper->OnDelayEffect();
      dipStartAllocs += AllocCounter::Count() - start;
      ++dips;
    }
    battle.engine.Step(FRAME);
  }
  const std::size_t frameAllocs = AllocCounter::Count() - before - dipStartAllocs;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(frameAllocs) / static_cast<double>(state.iterations()));
  state.counters["allocs/dip start"] = benchmark::Counter(dips ? static_cast<double>(dipStartAllocs) / dips : 0);
  state.counters["dips"] = benchmark::Counter(dips);
  state.counters["arrows flying"] = benchmark::Counter(arrows);
  state.counters["arrows left"] = benchmark::Counter(Battle::InFlight());
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);
}  // namespace

BENCHMARK_MAIN();
