// A whole battle frame of the game: 30 characters of the shipped content running at the player,
// the registry's systems, animation, ragdoll blending and physics; the time and the heap
// allocations of a frame once the battle is under way.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "alloc_counter.h"
#include "core/events.h"
#include "core/game_controller.h"
#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "simulation/enemy_info.h"
#include "simulation/entity_manager.h"
#include "simulation/human_converter.h"
#include "simulation/player_converter.h"

namespace {
constexpr int CHARACTERS = 30;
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
  }
};

void BM_BattleFrame(benchmark::State& state) {
  Battle battle;
  const std::size_t before = AllocCounter::Count();
  for (auto _ : state) battle.engine.Step(FRAME);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(AllocCounter::Count() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);
}  // namespace

BENCHMARK_MAIN();
