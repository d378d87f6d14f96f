// The screen pass of a window with 30 widgets (panels, rounded buttons, labels, a fill bar), beside
// the 3D frame of the same scene without it: time, draw calls and heap allocations per frame. The
// goal is at most 10 draw calls and no allocation once warm (allocs_game counts the game's and the
// engine's own, allocs/frame everything, the GPU driver's included).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_counter.h"

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/picture.h"

namespace {
// Makes a child of the parent with a RectTransform of the given size and offset, and returns the
// object so that the caller can chain the visible component onto it.
SceneObject* Widget(const std::string& name, SceneObject* parent, Vector2 size, Vector2 pos) {
  SceneObject* o = SceneObject::Create(name, &parent->GetTransform());
  auto* r = o->AddComponent<RectTransform>();
  r->sizeDelta = size;
  r->anchoredPosition = pos;
  return o;
}

// Both benchmarks share the camera, light and ground. The early return leaves the window as the
// only difference between them, so subtracting one's time from the other's gives the window's own
// cost.
void BuildScene(bool withWindow) {
  SceneObject* camera = SceneObject::Create("Camera");
  camera->GetTransform().SetPosition({0, 3, -8});
  camera->GetTransform().LookAt({0, 0, 0});
  camera->AddComponent<Camera>()->isMain = true;
  SceneObject::Create("Sun")->AddComponent<Light>();
  SceneObject* ground = SceneObject::Create("Ground");
  ground->GetTransform().SetLocalScale({4, 1, 4});
  ground->AddComponent<MeshRenderer>()->mesh = PrimitiveType::Plane;
  if (!withWindow) return;
  SceneObject* canvas = SceneObject::Create("Window");
  canvas->AddComponent<Canvas>();
  SceneObject* panel = Widget("Panel", canvas, {900, 1500}, {0, 0});
  auto* p = panel->AddComponent<Picture>();
  p->color = Color(0.14f, 0.17f, 0.32f, 0.95f);
  p->cornerRadius = 72;
  // 29 more: 9 buttons (face and caption), 9 labels and a fill bar.
  for (int i = 0; i < 9; ++i) {
    // Even buttons sit at x -210 and odd ones at 210, each 140 lower than the one before: button 0
    // is at (-210, 600), button 1 at (210, 460).
    SceneObject* b = Widget("Button" + std::to_string(i), panel, {380, 120}, {i % 2 ? 210.0f : -210.0f, 600.0f - float(i) * 140});
    auto* face = b->AddComponent<Picture>();
    face->color = Color(1, 0.54f, 0.12f);
    face->cornerRadius = 60;
    b->AddComponent<Button>();
    Widget("Caption", b, {360, 100}, {0, 0})->AddComponent<Label>()->text = "BUTTON " + std::to_string(i);
    auto* l = Widget("Label" + std::to_string(i), panel, {300, 80}, {0, 660.0f - float(i) * 140})->AddComponent<Label>();
    l->text = "+" + std::to_string(i * 10);
    l->outlineWidth = 4;
    l->outlineColor = Color(0, 0, 0, 1);
  }
  auto* fill = Widget("Fill", panel, {700, 50}, {0, -700})->AddComponent<Picture>();
  fill->type = PictureType::Filled;
  fill->SetFillAmount(0.6f);
}

void Frame(benchmark::State& state, bool withWindow) {
  // The engine comes before the renderer and the scene objects. Locals are destroyed in reverse
  // order, so the renderer goes before the engine does.
  Engine engine;
  std::unique_ptr<SceneRenderer> renderer = SceneRenderer::CreateHeadless();
  if (!renderer) {
    state.SkipWithError("no GPU driver for offscreen rendering");
    return;
  }
  BuildScene(withWindow);
  // Untimed steps, so that what is set up on the first frames does not count as a cost of each
  // frame.
  for (int warm = 0; warm < 5; ++warm) engine.Step(1.0f / 60);
  std::size_t allocations = 0, driver = 0;
  for (auto _ : state) {
    const std::size_t before = AllocCounter::Count(), beforeDriver = AllocCounter::DriverCount();
    engine.Step(1.0f / 60);
    allocations += AllocCounter::Count() - before;
    driver += AllocCounter::DriverCount() - beforeDriver;
    // The screen is read after both counters are taken, so the read's allocations stay out of the
    // figures, while its time is part of the measured iteration.
    benchmark::DoNotOptimize(renderer->ReadScreen().rgba.data());
  }
  const auto perFrame = [&](std::size_t n) { return benchmark::Counter(double(n) / double(state.iterations())); };
  state.counters["draw_calls"] = renderer->DrawCalls();
  state.counters["allocs/frame"] = perFrame(allocations);
  // The total includes the driver's allocations, so subtracting them leaves the rest: 12 in all
  // with 5 from the driver reports 7.
  state.counters["allocs_game"] = perFrame(allocations - driver);
}

void BM_SceneFrame(benchmark::State& state) { Frame(state, false); }
void BM_SceneFrameWithWindowOf30Widgets(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrameWithWindowOf30Widgets)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
