// The browser's frame loop: the page's canvas with a WebGL 2 context for the renderer, and one
// engine frame each time the browser asks for an animation frame. Nothing blocks: RunFrames hands
// the loop to the browser and never returns to its caller, whose locals stay alive for the loop.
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
#include "platform/web/page_notice.h"
#include "platform/web/web_audio_device.h"
#include "platform/window/app_runner.h"

namespace {
constexpr const char* CANVAS = "#canvas";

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
  run.audio.reset();
  run.renderer.reset();
  Log::Info("The game has ended after " + std::to_string(run.frame) + " frames");
  delete &run;
}

void Frame(void* state) {
  WebRun& run = *static_cast<WebRun*>(state);
  FitCanvas(run);
  const double now = emscripten_get_now();
  // A tab in the background gets no frames; its return is not replayed as one huge step.
  const float dt = run.last > 0 ? std::min(0.1f, float((now - run.last) / 1000)) : 1.0f / 60;
  run.last = now;
  ++run.frame;
  run.engine.Step(dt > 0 ? dt : 1.0f / 60);
  if (run.renderer) run.renderer->Present(run.engine.ScreenWidth(), run.engine.ScreenHeight());
  TellPage(run.frame, run.engine.ScreenWidth(), run.engine.ScreenHeight());
  if (run.options.afterFrame) run.options.afterFrame(run.frame);
  if ((run.options.frames > 0 && run.frame >= run.options.frames) || Application::IsQuitRequested()) Finish(run);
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
  if (options.headless) Log::Warning("The browser always plays on the page: --headless does nothing here");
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
  Device::SetRumble([] { return BrowserVibrate(200) != 0; });
  Application::ClearQuitRequest();
  TellPageLoopStarts();
  // 0: at the browser's own frame rate; true: this call does not return.
  emscripten_set_main_loop_arg(&Frame, run, 0, EM_TRUE);
  return 0;
}
