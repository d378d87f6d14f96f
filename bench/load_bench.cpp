// Loading and tearing down a crowd of the shipped characters: the frame that registers their bodies,
// colliders and joints with the physics world, and the frame that takes them out again. Registration
// is linear when ten times the characters cost ten times as much per character.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"
#include "simulation/entity_manager.h"

namespace {
constexpr float FRAME = 1.0f / 60;

struct Crowd {
  LogCapture quiet;
  Engine engine;
  std::vector<SceneObject*> characters;
  Crowd() {
    EntityManager::Init();
    SceneObject* ground = SceneObject::Create("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    engine.Step(FRAME);
  }
  void Load(int count) {
    const SceneObject* enemy = engine.GetResources().LoadTemplate("Enemy");
    for (int i = 0; i < count; ++i) {
      SceneObject* e = Instantiate(*enemy);
      e->GetTransform().SetPosition({(i % 20) * 2.0f - 19, 0, 10.0f + (i / 20) * 2.0f});
      characters.push_back(e);
    }
  }
  void FirstStep() { engine.Step(FRAME); }
  void Unload() {
    for (SceneObject* c : characters) Destroy(c);
    characters.clear();
    engine.Step(FRAME);
  }
};

struct LoadTimes {
  double load = 0, step = 0, unload = 0;
};

LoadTimes Measure(int count) {
  Crowd crowd;
  LoadTimes t;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  crowd.Load(count);
  const auto loaded = Clock::now();
  crowd.FirstStep();
  const auto stepped = Clock::now();
  crowd.Unload();
  const auto gone = Clock::now();
  t.load = std::chrono::duration<double>(loaded - start).count();
  t.step = std::chrono::duration<double>(stepped - loaded).count();
  t.unload = std::chrono::duration<double>(gone - stepped).count();
  return t;
}

void BM_LoadAndUnload(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  double load = 0, step = 0, unload = 0;
  for (auto _ : state) {
    const LoadTimes t = Measure(count);
    load += t.load;
    step += t.step;
    unload += t.unload;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load us/character"] = load / n / count * 1e6;
  state.counters["first step us/character"] = step / n / count * 1e6;
  state.counters["unload us/character"] = unload / n / count * 1e6;
}
BENCHMARK(BM_LoadAndUnload)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Side by side: the per-character cost at 200 characters against 20 (1.0 is linear).
  constexpr int SMALL = 20, LARGE = 200, ROUNDS = 3;
  LoadTimes small, large;
  for (int r = 0; r < ROUNDS; ++r) {
    const LoadTimes s = Measure(SMALL), l = Measure(LARGE);
    small.load += s.load;
    small.unload += s.unload;
    large.load += l.load;
    large.unload += l.unload;
  }
  std::printf("load and unload, %d and %d Enemy characters (12 bodies, 11 joints, 1 trigger each) on a ground box\n",
              SMALL, LARGE);
  std::printf("per character at %d against %d: load %.2f, unload %.2f (linear: 1.0, budget 1.2)\n", LARGE, SMALL,
              (large.load / LARGE) / (small.load / SMALL), (large.unload / LARGE) / (small.unload / SMALL));
  benchmark::Shutdown();
  return 0;
}
