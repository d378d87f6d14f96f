// The browser's frame loop: the page's canvas with a WebGL 2 context for the renderer, and one
// engine frame each time the browser asks for an animation frame. With --headless the page runs on
// the simulated clock instead (fixed steps of 1/--fps s, as many as fit in a share of each browser
// frame, the last one drawn), so the bot plays many times faster than real time. Nothing blocks:
// RunFrames hands the loop to the browser and never returns to its caller.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/device/application.h"
#include "platform/device/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/scene_renderer.h"
#include "platform/web/html5_events.h"
#include "platform/web/late_content.h"
#include "platform/web/page_notice.h"
#include "platform/web/web_audio_device.h"
#include "platform/window/app_runner.h"

namespace {
constexpr const char* CANVAS = "#canvas";
// On the simulated clock (--headless in the page) a browser frame runs engine frames for this long.
constexpr double SIMULATED_MS_PER_BROWSER_FRAME = 30;

// The page learns of every frame (its loading screen gives way at the first).
EM_JS(void, TellPage, (int frame, int width, int height), {
  if (typeof Module.railshotFrame === "function") Module.railshotFrame(frame, width, height);
});

// The page waits for this before it counts on frames: a game that stops before it is told so.
EM_JS(void, TellPageLoopStarts, (), { Module.railshotLoopStarted = true; });

EM_JS(int, BrowserVibrate, (int milliseconds), {
  try {
    return navigator.vibrate && navigator.vibrate(milliseconds) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

struct WebRun {
  Engine& engine;
  RunOptions options;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<Html5Events> events;
  std::unique_ptr<LateContent> late;
  int frame = 0;
  double last = 0;
};

// The canvas's drawing buffer follows its size on the page times the device pixel ratio, so a
// phone's screen is drawn at its own resolution.
void FitCanvas(WebRun& run) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = std::max(1, int(std::lround(cssWidth * ratio)));
  const int height = std::max(1, int(std::lround(cssHeight * ratio)));
  int bufferWidth = 0, bufferHeight = 0;
  emscripten_get_canvas_element_size(CANVAS, &bufferWidth, &bufferHeight);
  if (width != bufferWidth || height != bufferHeight) emscripten_set_canvas_element_size(CANVAS, width, height);
  if (width != run.engine.ScreenWidth() || height != run.engine.ScreenHeight()) run.engine.SetScreenSize(width, height);
}

void Finish(WebRun& run) {
  emscripten_cancel_main_loop();
  Device::SetRumble(nullptr);
  run.events.reset();
  run.late.reset();
  run.audio.reset();
  run.renderer.reset();
  Log::Info("The game has ended after " + std::to_string(run.frame) + " frames");
  delete &run;
}

bool Done(const WebRun& run) {
  return (run.options.frames > 0 && run.frame >= run.options.frames) || Application::IsQuitRequested(run.engine);
}

// One engine frame; false when the run is over (and finished).
bool StepOnce(WebRun& run, float dt) {
  ++run.frame;
  run.engine.Step(dt);
  if (run.options.afterFrame) run.options.afterFrame(run.frame);
  if (!Done(run)) return true;
  Finish(run);
  return false;
}

void Frame(void* state) {
  WebRun& run = *static_cast<WebRun*>(state);
  FitCanvas(run);
  const double now = emscripten_get_now();
  if (run.options.headless) {
    // The simulated clock: fixed steps as fast as the page allows, the last of them drawn.
    const float dt = 1.0f / (run.options.fps > 0 ? run.options.fps : 60);
    if (run.renderer) run.renderer->SetDrawing(false);
    while (emscripten_get_now() - now < SIMULATED_MS_PER_BROWSER_FRAME)
      if (!StepOnce(run, dt)) return;
    if (run.renderer) run.renderer->SetDrawing(true);
    if (!StepOnce(run, dt)) return;
  } else {
    // A tab in the background gets no frames; its return is not replayed as one huge step.
    const float dt = run.last > 0 ? std::min(0.1f, float((now - run.last) / 1000)) : 1.0f / 60;
    run.last = now;
    if (!StepOnce(run, dt > 0 ? dt : 1.0f / 60)) return;
  }
  if (run.renderer) run.renderer->Present(run.engine.ScreenWidth(), run.engine.ScreenHeight());
  TellPage(run.frame, run.engine.ScreenWidth(), run.engine.ScreenHeight());
  run.late->AfterFrame();
}

bool OpenContext(WebRun& run) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // The scene is drawn offscreen and copied in: the page's buffer needs neither depth nor alpha.
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  run.context = emscripten_webgl_create_context(CANVAS, &attributes);
  if (run.context <= 0 || emscripten_webgl_make_context_current(run.context) != EMSCRIPTEN_RESULT_SUCCESS) {
    PageNotice::Show("This browser cannot give the game a WebGL 2 context, which it needs to draw.");
    return false;
  }
  return true;
}
}  // namespace

int RunFrames(Engine& engine, const RunOptions& options) {
  if (!options.screenshots.empty()) Log::Warning("The browser keeps no screenshots: --screenshots does nothing here");
  auto* run = new WebRun{engine, options};
  if (!OpenContext(*run)) {
    delete run;
    return 1;
  }
  FitCanvas(*run);
  run->renderer = SceneRenderer::CreateForCurrentContext();
  run->audio = WebAudioDevice::Open();
  if (!run->audio) run->audio = std::make_unique<SilentAudioDevice>();
  run->events = std::make_unique<Html5Events>(engine, CANVAS);
  run->late = std::make_unique<LateContent>(engine.GetResources());
  Device::SetRumble([] { return BrowserVibrate(200) != 0; });
  Application::ClearQuitRequest(engine);
  TellPageLoopStarts();
  // 0: at the browser's own frame rate; true: this call does not return.
  emscripten_set_main_loop_arg(&Frame, run, 0, EM_TRUE);
  return 0;
}
