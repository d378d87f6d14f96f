// Rendered frames, offscreen: a level of the render fixtures with 100 characters, and a battle of a
// shipped level (the first snowy one, the busiest weather) at a phone's 540x960 and 1080x1920, with
// the sun's shadow on and off. Each reports its draw calls, OpenGL calls, triangles and heap
// allocations per frame; a frame is timed until the GPU has finished it, and nothing is read back.
// The summary gives the battle frame's scene and its draw calls and triangles against the budget of
// a phone's frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "alloc_counter.h"

#include "app/game_layers.h"
#include "core/events.h"
#include "flow/game_controller.h"
#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene_object.h"
#include "simulation/entity_manager.h"

namespace {
constexpr int DRAW_CALL_BUDGET = 150;
constexpr int TRIANGLE_BUDGET = 100000;

// Heap allocations over the timed frames: ours, and apart the GPU driver's (Mesa's software
// renderer allocates as it draws).
struct FrameCounters {
  std::size_t ours = 0, driver = 0;

  template <class F>
  void Count(F&& frame) {
    const std::size_t before = AllocCounter::Count(), driverBefore = AllocCounter::DriverCount();
    frame();
    const std::size_t driverAllocs = AllocCounter::DriverCount() - driverBefore;
    ours += AllocCounter::Count() - before - driverAllocs;
    driver += driverAllocs;
  }
  void Report(benchmark::State& state, const SceneRenderer& renderer) const {
    const double frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = renderer.DrawCalls();
    state.counters["gl_calls"] = static_cast<double>(renderer.GlCalls());
    state.counters["triangles"] = renderer.Triangles();
    state.counters["allocs/frame"] = static_cast<double>(ours) / frames;
    state.counters["driver_allocs/frame"] = static_cast<double>(driver) / frames;
  }
};

void BM_RenderCrowdFrame(benchmark::State& state) {
  EngineSettings settings;
  settings.contentDir = std::string(RAILSHOT_FIXTURES_DIR) + "/render";
  Engine engine(settings);
  RegisterGameLayers(engine);
  std::unique_ptr<SceneRenderer> renderer = SceneRenderer::CreateHeadless(engine);
  if (!renderer) {
    state.SkipWithError("no GPU driver for offscreen rendering");
    return;
  }
  SceneObject* camera = SceneObject::Create(engine, "Camera");
  camera->GetTransform().SetPosition({0, 8, -20});
  camera->GetTransform().LookAt({0, 0, 8});
  camera->AddComponent<Camera>()->isMain = true;
  SceneObject* sun = SceneObject::Create(engine, "Sun");
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  SceneObject* ground = SceneObject::Create(engine, "Ground");
  ground->GetTransform().SetLocalScale({4, 1, 4});
  ground->AddComponent<MeshRenderer>()->mesh = PrimitiveType::Plane;
  const SceneObject* prototype = engine.GetResources().LoadTemplate("Character");
  if (!prototype) {
    state.SkipWithError("the Character template is missing");
    return;
  }
  const char* materials[] = {"Enemy", "Skin", "Dead"};
  for (int i = 0; i < 100; ++i) {
    SceneObject* c = Instantiate(*prototype);
    c->GetTransform().SetPosition({float(i % 10) * 1.5f - 7, 0, float(i / 10) * 1.5f});
    c->GetComponent<SkinnedMeshRenderer>()->sharedMaterial = engine.GetResources().LoadAsset<Material>(materials[i % 3]);
  }
  engine.Service<RenderSettings>().shadows = state.range(0) != 0;
  for (int warm = 0; warm < 3; ++warm) engine.Step(1.0f / 60);
  FrameCounters counters;
  for (auto _ : state) {
    counters.Count([&] { engine.Step(1.0f / 60); });
    renderer->WaitForGpu();
  }
  counters.Report(state, *renderer);
}
BENCHMARK(BM_RenderCrowdFrame)->ArgName("shadows")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A battle of a shipped level at a screen size: the level is played (the player walks and the
// battle starts) with the drawing off until its enemies run; then only the frame's drawing runs.
struct ShippedBattle {
  static constexpr int LEVEL_INDEX = 6;  // Level7, the first in the snow

  LogCapture quiet;
  Engine engine;
  std::unique_ptr<SceneRenderer> renderer;

  ShippedBattle(int width, int height, bool shadows) : engine(Settings(width, height)) {
    RegisterGameLayers(engine);
    renderer = SceneRenderer::CreateHeadless(engine);
    if (!renderer) return;
    renderer->SetDrawing(false);
    EntityManager::Init(engine);
    GameController::LaunchLevel(engine, LEVEL_INDEX);
    GlobalEvents::Of(engine).SetGamePaused(false);
    for (int frame = 0; frame < 60 * 8; ++frame) engine.Step(1.0f / 60);
    engine.Service<RenderSettings>().shadows = shadows;
    renderer->SetDrawing(true);
    for (int warm = 0; warm < 3; ++warm) Frame();
  }
  static EngineSettings Settings(int width, int height) {
    EngineSettings s;
    s.screenWidth = width;
    s.screenHeight = height;
    return s;
  }
  void Frame() {
    renderer->Render();
    renderer->WaitForGpu();
  }
  std::string Scene() {
    const RenderRegistry& registry = RenderRegistry::Of(engine);
    const auto living = [](const auto& list) {
      int n = 0;
      for (const auto& record : list) n += record.Get() != nullptr;
      return n;
    };
    char line[256];
    std::snprintf(line, sizeof line,
                  "Level7 (snow) in battle at %dx%d: %d enemies, %d friends, %zu renderers, %zu lights, %zu cameras; "
                  "%d draw calls, %llu GL calls, %d triangles",
                  engine.ScreenWidth(), engine.ScreenHeight(), living(EntityManager::Enemies(engine)), living(EntityManager::Friends(engine)),
                  registry.Renderers().size(), registry.Lights().size(), registry.Cameras().size(), renderer->DrawCalls(),
                  static_cast<unsigned long long>(renderer->GlCalls()), renderer->Triangles());
    return line;
  }
};

void BM_RenderShippedBattleFrame(benchmark::State& state) {
  ShippedBattle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 16 / 9, state.range(1) != 0);
  if (!battle.renderer) {
    state.SkipWithError("no GPU driver for offscreen rendering");
    return;
  }
  FrameCounters counters;
  for (auto _ : state) {
    counters.Count([&] { battle.renderer->Render(); });
    battle.renderer->WaitForGpu();
  }
  counters.Report(state, *battle.renderer);
}
BENCHMARK(BM_RenderShippedBattleFrame)
    ->ArgNames({"width", "shadows"})
    ->ArgsProduct({{540, 1080}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  // The level's own lines (its config, its loading) would come between the figures.
  Log::SetLevel(LogLevel::Error);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  // The phone's frame side by side with its budget: shadows on, as the game draws it.
  constexpr int FRAMES = 30;
  ShippedBattle battle(540, 960, true);
  if (!battle.renderer) {
    std::printf("render: no GPU driver for offscreen rendering\n");
    return 0;
  }
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < FRAMES; ++f) battle.Frame();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / FRAMES;
  std::printf("scene: %s; %.2f ms a frame drawn and finished over %d frames\n", battle.Scene().c_str(), ms, FRAMES);
  const int calls = battle.renderer->DrawCalls(), triangles = battle.renderer->Triangles();
  std::printf("ratio draw calls/budget %.2f (%d of %d; triangles %d of %d: %.2f)\n", double(calls) / DRAW_CALL_BUDGET, calls,
              DRAW_CALL_BUDGET, triangles, TRIANGLE_BUDGET, double(triangles) / TRIANGLE_BUDGET);
  benchmark::Shutdown();
  return 0;
}
