// Rendered frames, offscreen: a level of the render fixtures with 100 characters, and a battle of a
// shipped level (the first snowy one, the busiest weather) at a phone's 1080x1920 with the sun's
// shadow on and off. Each reports its draw calls, triangles and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"

#include "core/events.h"
#include "flow/game_controller.h"
#include "platform/content/resources.h"
#include "platform/log.h"
#include "platform/render/render_settings.h"
#include "simulation/entity_manager.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene_object.h"

namespace {
void BM_RenderCrowdFrame(benchmark::State& state) {
  EngineSettings settings;
  settings.contentDir = std::string(RAILSHOT_FIXTURES_DIR) + "/render";
  Engine engine(settings);
  std::unique_ptr<SceneRenderer> renderer = SceneRenderer::CreateHeadless();
  if (!renderer) {
    state.SkipWithError("no GPU driver for offscreen rendering");
    return;
  }
  SceneObject* camera = SceneObject::Create("Camera");
  camera->GetTransform().SetPosition({0, 8, -20});
  camera->GetTransform().LookAt({0, 0, 8});
  camera->AddComponent<Camera>()->isMain = true;
  SceneObject* sun = SceneObject::Create("Sun");
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  SceneObject* ground = SceneObject::Create("Ground");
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
  RenderSettings::Current().shadows = state.range(0) != 0;
  for (int warm = 0; warm < 3; ++warm) engine.Step(1.0f / 60);
  std::size_t frameAllocations = 0, driverAllocations = 0;
  for (auto _ : state) {
    const std::size_t before = AllocCounter::Count(), driverBefore = AllocCounter::DriverCount();
    engine.Step(1.0f / 60);
    frameAllocations += AllocCounter::Count() - before;
    driverAllocations += AllocCounter::DriverCount() - driverBefore;
    // Wait for the GPU so the time is the whole frame's (the read-back's own copy is not counted).
    benchmark::DoNotOptimize(renderer->ReadScreen().rgba.data());
  }
  state.counters["draw_calls"] = renderer->DrawCalls();
  // Ours, and apart the GPU driver's (Mesa's software renderer allocates as it draws).
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(frameAllocations - driverAllocations) / frames;
  state.counters["driver_allocs/frame"] = static_cast<double>(driverAllocations) / frames;
}
BENCHMARK(BM_RenderCrowdFrame)->ArgName("shadows")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The render stage alone of a battle frame: the level is played (the player walks and the battle
// starts) until its enemies run, then only the frame's drawing is timed, with the GPU waited for.
void BM_RenderShippedBattleFrame(benchmark::State& state) {
  constexpr int LEVEL_INDEX = 6;  // Level7, the first in the snow
  const bool shadows = state.range(0) != 0;
  LogCapture quiet;
  EngineSettings settings;
  settings.screenWidth = 1080;
  settings.screenHeight = 1920;
  Engine engine(settings);
  std::unique_ptr<SceneRenderer> renderer = SceneRenderer::CreateHeadless();
  if (!renderer) {
    state.SkipWithError("no GPU driver for offscreen rendering");
    return;
  }
  renderer->SetDrawing(false);
  EntityManager::Init();
  GameController::LaunchLevel(LEVEL_INDEX);
  GlobalEvents::SetGamePaused(false);
  for (int frame = 0; frame < 60 * 8; ++frame) engine.Step(1.0f / 60);
  RenderSettings::Current().shadows = shadows;
  renderer->SetDrawing(true);
  for (int warm = 0; warm < 3; ++warm) renderer->Render();
  std::size_t frameAllocations = 0, driverAllocations = 0;
  for (auto _ : state) {
    const std::size_t before = AllocCounter::Count(), driverBefore = AllocCounter::DriverCount();
    renderer->Render();
    frameAllocations += AllocCounter::Count() - before;
    driverAllocations += AllocCounter::DriverCount() - driverBefore;
    renderer->WaitForGpu();
  }
  state.counters["draw_calls"] = renderer->DrawCalls();
  state.counters["triangles"] = renderer->Triangles();
  // Ours, and apart the GPU driver's (Mesa's software renderer allocates as it draws).
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(frameAllocations - driverAllocations) / frames;
  state.counters["driver_allocs/frame"] = static_cast<double>(driverAllocations) / frames;
}
BENCHMARK(BM_RenderShippedBattleFrame)->ArgName("shadows")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
