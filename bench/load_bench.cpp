// Loading and tearing down a crowd of the shipped characters: the frame that registers their bodies,
// colliders and joints with the physics world, and the frame that takes them out again. Registration
// is linear when ten times the characters cost ten times as much per character.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/game_layers.h"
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
    RegisterGameLayers(engine);
    EntityManager::Init(engine);
    SceneObject* ground = SceneObject::Create(engine, "Ground");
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
  // Side by side: the per-character cost at 200 characters against 20 (1.0 is linear), each the
  // median of rounds that alternate the two sizes. Twenty characters unload in well under a
  // millisecond, and a minute of a busy machine moves a single round by half.
  constexpr int SMALL = 20, LARGE = 200, ROUNDS = 9;
  std::vector<double> smallLoad, smallUnload, largeLoad, largeUnload;
  for (int r = 0; r < ROUNDS; ++r) {
    const LoadTimes s = Measure(SMALL), l = Measure(LARGE);
    smallLoad.push_back(s.load);
    smallUnload.push_back(s.unload);
    largeLoad.push_back(l.load);
    largeUnload.push_back(l.unload);
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  std::printf("load and unload, %d and %d Enemy characters (12 bodies, 11 joints, 1 trigger each) on a ground box\n",
              SMALL, LARGE);
  std::printf("medians of %d alternating rounds, us a character: unload %.1f at %d, %.1f at %d\n", ROUNDS,
              median(smallUnload) / SMALL * 1e6, SMALL, median(largeUnload) / LARGE * 1e6, LARGE);
  std::printf("per character at %d against %d: load %.2f, unload %.2f (linear: 1.0, budget 1.2)\n", LARGE, SMALL,
              (median(largeLoad) / LARGE) / (median(smallLoad) / SMALL),
              (median(largeUnload) / LARGE) / (median(smallUnload) / SMALL));
  benchmark::Shutdown();
  return 0;
}
