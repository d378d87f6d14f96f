// The screen pass of a window with 30 widgets (panels, rounded buttons, labels, a fill bar), beside
// the 3D frame of the same scene without it: time, draw calls and heap allocations per frame. The
// goal is at most 10 draw calls and no allocation once warm (allocs_game counts the game's and the
// engine's own, allocs/frame everything, the GPU driver's included).
//
// Then the user interface's own work on that window, without the GPU: a tap's hit test and the draw
// list, in frames where nothing moves (laid out once) beside frames where a rectangle moves and the
// window is laid out again each time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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
#include "platform/ui/ui_module.h"

namespace {
SceneObject* Widget(const std::string& name, SceneObject* parent, Vector2 size, Vector2 pos) {
  SceneObject* o = SceneObject::Create(parent->GetEngine(), name, &parent->GetTransform());
  auto* r = o->AddComponent<RectTransform>();
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return o;
}

void BuildScene(Engine& engine, bool withWindow) {
  SceneObject* camera = SceneObject::Create(engine, "Camera");
  camera->GetTransform().SetPosition({0, 3, -8});
  camera->GetTransform().LookAt({0, 0, 0});
  camera->AddComponent<Camera>()->isMain = true;
  SceneObject::Create(engine, "Sun")->AddComponent<Light>();
  SceneObject* ground = SceneObject::Create(engine, "Ground");
  ground->GetTransform().SetLocalScale({4, 1, 4});
  ground->AddComponent<MeshRenderer>()->mesh = PrimitiveType::Plane;
  if (!withWindow) return;
  SceneObject* canvas = SceneObject::Create(engine, "Window");
  canvas->AddComponent<Canvas>();
  SceneObject* panel = Widget("Panel", canvas, {900, 1500}, {0, 0});
  auto* p = panel->AddComponent<Picture>();
  p->color = Color(0.14f, 0.17f, 0.32f, 0.95f);
  p->cornerRadius = 72;
  // 29 more: 9 buttons (face and caption), 9 labels and a fill bar.
  for (int i = 0; i < 9; ++i) {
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
  Engine engine;
  std::unique_ptr<SceneRenderer> renderer = SceneRenderer::CreateHeadless(engine);
  if (!renderer) {
    state.SkipWithError("no GPU driver for offscreen rendering");
    return;
  }
  BuildScene(engine, withWindow);
  for (int warm = 0; warm < 5; ++warm) engine.Step(1.0f / 60);
  std::size_t allocations = 0, driver = 0;
  for (auto _ : state) {
    const std::size_t before = AllocCounter::Count(), beforeDriver = AllocCounter::DriverCount();
    engine.Step(1.0f / 60);
    allocations += AllocCounter::Count() - before;
    driver += AllocCounter::DriverCount() - beforeDriver;
    benchmark::DoNotOptimize(renderer->ReadScreen().rgba.data());
  }
  const auto perFrame = [&](std::size_t n) { return benchmark::Counter(double(n) / double(state.iterations())); };
  state.counters["draw_calls"] = renderer->DrawCalls();
  state.counters["allocs/frame"] = perFrame(allocations);
  state.counters["allocs_game"] = perFrame(allocations - driver);
}

void BM_SceneFrame(benchmark::State& state) { Frame(state, false); }
void BM_SceneFrameWithWindowOf30Widgets(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrameWithWindowOf30Widgets)->Unit(benchmark::kMillisecond);

// One frame's user-interface work: the hit test of a tap and the draw list; with `moving`, the
// fill bar moves first, so the window is laid out again.
struct UiPass {
  Engine engine;
  UiModule* ui = nullptr;
  RectTransform* fill = nullptr;
  float x = 0;

  UiPass() {
    BuildScene(engine, true);
    ui = &UiModule::Of(engine);
    fill = SceneObject::Find(engine, "Window")->GetTransform().Find("Panel/Fill")->GetSceneObject().GetComponent<RectTransform>();
    ui->BuildDrawList();
  }
  void Frame(bool moving) {
    if (moving) fill->SetAnchoredPosition({x = x > 0 ? 0.0f : 1.0f, -700});
    benchmark::DoNotOptimize(ui->SelectableAt({270, 480}));
    benchmark::DoNotOptimize(ui->BuildDrawList().Vertices().data());
  }
};

void Pass(benchmark::State& state, bool moving) {
  UiPass pass;
  const std::uint64_t layouts = pass.ui->Layouts();
  const std::size_t before = AllocCounter::Count();
  for (auto _ : state) pass.Frame(moving);
  const auto perFrame = [&](double n) { return benchmark::Counter(n / double(state.iterations())); };
  state.counters["layouts/frame"] = perFrame(double(pass.ui->Layouts() - layouts));
  state.counters["allocs/frame"] = perFrame(double(AllocCounter::Count() - before));
}
void BM_UiPassNothingMoves(benchmark::State& state) { Pass(state, false); }
void BM_UiPassARectangleMovesEachFrame(benchmark::State& state) { Pass(state, true); }
BENCHMARK(BM_UiPassNothingMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiPassARectangleMovesEachFrame)->Unit(benchmark::kMicrosecond);

// Microseconds a frame over `frames` frames.
[[gnu::noinline]] double TimePass(UiPass& pass, bool moving, int frames) {
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) pass.Frame(moving);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / frames;
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The two side by side, alternating, the median of the ratios: a swing of the machine hits both.
  constexpr int REPETITIONS = 15, FRAMES = 2000;
  UiPass pass;
  std::vector<double> steady, moving, ratio;
  for (int r = 0; r < REPETITIONS; ++r) {
    steady.push_back(TimePass(pass, false, FRAMES));
    moving.push_back(TimePass(pass, true, FRAMES));
    ratio.push_back(steady.back() / moving.back());
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("ui pass: a window of 30 widgets, a hit test and the draw list a frame; %.2f us when nothing moves, "
              "%.2f us when it is laid out again\n",
              median(steady), median(moving));
  std::printf("ratio nothing moves/laid out each frame %.2f (median of %d)\n", median(ratio), REPETITIONS);
  benchmark::Shutdown();
  return 0;
}
