// A whole battle frame of the game: characters of the shipped content running at the player, the
// registry's systems, animation, ragdoll blending and physics, a few arrows in flight and a door
// swinging open. The battle is warmed up until physics has stepped and every character stands where
// it was put, then a third of them are thrown down. Measured side by side in one run: the frame
// against the time Bullet's own stepping takes inside the same frames, the frame at 10, 30, 100 and
// 300 characters per character, and the heap allocations of a frame; the slow-motion dip apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
constexpr float FRAME = 1.0f / 60;
constexpr int COLUMNS = 6;
constexpr int MAX_WARM_UP_FRAMES = 120;

Vector3 Place(int i) { return {(i % COLUMNS) * 2.0f - 5, 0, 20.0f + (i / COLUMNS) * 2.0f}; }

struct Battle {
  LogCapture quiet;
  Engine engine;
  int characters;
  int warmUpFrames = 0;
  FlyingBullet* dipper = nullptr;

  explicit Battle(int count) : characters(count) {
    EntityManager::Init();
    SceneObject* ground = SceneObject::Create("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({80, 1, 400});
    SceneObject::Create("Main Camera")->AddComponent<Camera>()->isMain = true;
    SceneObject* player = Instantiate(*engine.GetResources().LoadTemplate("Player"));
    SceneObject* enemy = engine.GetResources().LoadTemplate("Enemy");
    for (int i = 0; i < characters; ++i) Instantiate(*enemy)->GetTransform().SetPosition(Place(i));
    // Warm up: physics has stepped and everyone stands where they were put, before any hit.
    while (warmUpFrames < MAX_WARM_UP_FRAMES && !(PhysicsWorld::Get().Stats().steps > 0 && AllInPlace())) {
      engine.Step(FRAME);
      ++warmUpFrames;
    }
    // Everyone runs at the player; a third of them are down as ragdolls, as in a battle.
    const Vector3 target = player->GetTransform().Position();
    int i = 0;
    for (const auto& h : EntityManager::Enemies) {
      EnemyConverter* e = h.Get();
      if (!e) continue;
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
    // A thrown axe that can run the slow-motion dips.
    WeaponModel* axe = Instantiate(*engine.GetResources().LoadTemplate("Axe"))->GetComponent<WeaponModel>();
    axe->SetWorkAsBullet();
    dipper = axe->GetComponent<FlyingBullet>();
    for (int f = 0; f < 10; ++f) engine.Step(FRAME);
  }
  static bool AllInPlace() {
    int i = 0;
    for (const auto& h : EntityManager::Enemies) {
      const EnemyConverter* e = h.Get();
      if (!e) continue;
      if (Math::Distance(e->GetTransform().Position(), Place(i++)) > 0.05f) return false;
    }
    return i > 0;
  }
  // Every launched arrow still flying.
  static int InFlight() {
    int n = 0;
    for (FlyingBullet* f : FindObjectsOfType<FlyingBullet>())
      if (!f->Attached()) ++n;
    return n;
  }
  std::string Scene() const {
    const PhysicsStats s = PhysicsWorld::Get().Stats();
    char line[256];
    std::snprintf(line, sizeof line,
                  "%d characters (a third down), %d arrows flying, a door swinging; %d bodies (%d simulated, %d "
                  "awake), %d joints, %d pairs, %d manifolds, %d trigger overlaps; warmed up %d frames",
                  characters, InFlight(), s.bodies, s.simulated, s.awake, s.joints, s.pairs, s.manifolds,
                  s.triggerPairs, warmUpFrames);
    return line;
  }
};

struct Measured {
  double frameSeconds = 0;   // per frame
  double bulletSeconds = 0;  // per frame, inside Bullet's stepping
  double allocs = 0, driverAllocs = 0;
  std::string scene;
};

Measured MeasureFrames(int characters, int frames) {
  Battle battle(characters);
  const PhysicsStats before = PhysicsWorld::Get().Stats();
  const std::size_t allocsBefore = AllocCounter::Count(), driverBefore = AllocCounter::DriverCount();
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) battle.engine.Step(FRAME);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Measured m;
  m.frameSeconds = seconds / frames;
  m.bulletSeconds = (PhysicsWorld::Get().Stats().bulletSeconds - before.bulletSeconds) / frames;
  m.allocs = static_cast<double>(AllocCounter::Count() - allocsBefore) / frames;
  m.driverAllocs = static_cast<double>(AllocCounter::DriverCount() - driverBefore) / frames;
  m.scene = battle.Scene();
  return m;
}

void BM_BattleFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  const std::size_t before = AllocCounter::Count();
  for (auto _ : state) battle.engine.Step(FRAME);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(AllocCounter::Count() - before) /
                                                      static_cast<double>(state.iterations()));
  state.counters["arrows left"] = benchmark::Counter(Battle::InFlight());
}
BENCHMARK(BM_BattleFrame)->Arg(30)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The slow-motion dip on its own: the frame that starts it, and the frames while it runs.
void BM_SlowMotionDip(benchmark::State& state) {
  Battle battle(30);
  std::size_t startAllocs = 0, frameAllocs = 0;
  int dips = 0, frames = 0;
  for (auto _ : state) {
    const std::size_t start = AllocCounter::Count();
    battle.dipper->OnDelayEffect();
    startAllocs += AllocCounter::Count() - start;
    ++dips;
    while (FlyingBullet::delayEffect) {
      const std::size_t frame = AllocCounter::Count();
      battle.engine.Step(FRAME);
      frameAllocs += AllocCounter::Count() - frame;
      ++frames;
    }
  }
  state.counters["allocs/dip start"] = benchmark::Counter(static_cast<double>(startAllocs) / dips);
  state.counters["allocs/frame in dip"] = benchmark::Counter(frames ? static_cast<double>(frameAllocs) / frames : 0);
  state.counters["frames/dip"] = benchmark::Counter(static_cast<double>(frames) / dips);
}
BENCHMARK(BM_SlowMotionDip)->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  constexpr int FRAMES = 120;
  const int crowds[] = {10, 30, 100, 300};
  std::vector<Measured> runs;
  for (int n : crowds) {
    runs.push_back(MeasureFrames(n, FRAMES));
    const Measured& m = runs.back();
    std::printf("battle frame, %s: %.1f us a frame, %.2f us a character, Bullet's stepping %.1f us; allocations a "
                "frame %.2f (the driver's %.2f)\n",
                m.scene.c_str(), m.frameSeconds * 1e6, m.frameSeconds * 1e6 / n, m.bulletSeconds * 1e6, m.allocs,
                m.driverAllocs);
  }
  double lowest = 1e9, highest = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const double perCharacter = runs[i].frameSeconds / crowds[i];
    lowest = std::min(lowest, perCharacter);
    highest = std::max(highest, perCharacter);
  }
  std::printf("ratio of the dearest to the cheapest frame per character over 10, 30, 100, 300: %.2f (budget 1.20)\n",
              highest / lowest);
  const Measured& thirty = runs[1];
  std::printf("scene: %s; %d frames\n", thirty.scene.c_str(), FRAMES);
  std::printf("ratio battle frame/Bullet's stepping in the same frames %.2f (%.1f us against %.1f us; budget 1.20)\n",
              thirty.frameSeconds / thirty.bulletSeconds, thirty.frameSeconds * 1e6, thirty.bulletSeconds * 1e6);
  benchmark::Shutdown();
  return 0;
}
