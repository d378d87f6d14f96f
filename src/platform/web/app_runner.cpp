// The browser's frame loop: the page's canvas with a WebGL 2 context for the renderer, and engine
// steps each time the browser asks for an animation frame: as many as keep game time in step with
// real time (FramePacer), the last of them drawn. With --headless the page runs on the simulated
// clock instead (fixed steps of 1/--fps s, as many as fit in a share of each browser frame, the last
// one drawn), so the bot plays many times faster than real time. Nothing blocks: RunFrames hands
// the loop to the browser and never returns to its caller.
//
// A phone's screen has more pixels than its GPU fills quickly: the canvas holds at most as many as
// the 1080x1920 screen the game is made for, and the 3D scene is drawn at a share of those that
// follows the frame time (AdaptiveResolution), while the interface keeps them all.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/device/application.h"
#include "platform/device/device.h"
#include "platform/engine.h"
#include "platform/frame_pacer.h"
#include "platform/log.h"
#include "platform/render/adaptive_resolution.h"
#include "platform/render/scene_renderer.h"
#include "platform/web/html5_events.h"
#include "platform/web/late_content.h"
#include "platform/web/page_life.h"
#include "platform/web/page_notice.h"
#include "platform/web/web_audio_device.h"
#include "platform/window/app_runner.h"

namespace {
constexpr const char* CANVAS = "#canvas";
// On the simulated clock (--headless in the page) a browser frame runs engine frames for this long.
constexpr double SIMULATED_MS_PER_BROWSER_FRAME = 30;
// The most pixels the canvas holds: those of the screen the game is made for.
constexpr double MOST_CANVAS_PIXELS = 1080.0 * 1920.0;
// How long a lost context may take to come back before the page says so.
constexpr double CONTEXT_GRACE_MS = 5000;

// The page learns of every browser frame (its loading screen gives way at the first): the engine
// frames run so far, the canvas's size, and what the game's clock and renderer are doing.
EM_JS(void, TellPage, (int frame, int width, int height, int drawn, double gameTime, double realTime, double sceneScale,
                       int away), {
  if (typeof Module.railshotFrame !== "function") return;
  Module.railshotFrame(frame, width, height, { drawn: drawn, gameTime: gameTime, realTime: realTime,
                                               sceneScale: sceneScale, away: away });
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
  std::unique_ptr<PageLife> life;
  FramePacer pacer;
  AdaptiveResolution resolution;
  int frame = 0;
  int drawn = 0;
  double lastFrameAt = -1;  // ms
  unsigned lifeChanges = 0;
  double contextLostAt = -1;  // ms; -1 while the context is there
  bool contextLossTold = false;
};

// The canvas's drawing buffer follows its size on the page times the device pixel ratio, up to
// MOST_CANVAS_PIXELS, so a phone's screen is drawn at its own resolution or close to it.
void FitCanvas(WebRun& run) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const double full = cssWidth * ratio * cssHeight * ratio;
  const double scale = ratio * (full > MOST_CANVAS_PIXELS ? std::sqrt(MOST_CANVAS_PIXELS / full) : 1.0);
  const int width = std::max(1, int(std::lround(cssWidth * scale)));
  const int height = std::max(1, int(std::lround(cssHeight * scale)));
  int bufferWidth = 0, bufferHeight = 0;
  emscripten_get_canvas_element_size(CANVAS, &bufferWidth, &bufferHeight);
  if (width != bufferWidth || height != bufferHeight) {
    emscripten_set_canvas_element_size(CANVAS, width, height);
    Log::Info("The canvas is drawn at " + std::to_string(width) + "x" + std::to_string(height) + " for " +
              std::to_string(int(std::lround(cssWidth))) + "x" + std::to_string(int(std::lround(cssHeight))) +
              " page pixels at pixel ratio " + std::to_string(ratio).substr(0, 4) +
              (full > MOST_CANVAS_PIXELS ? " (at most as many pixels as 1080x1920)" : ""));
  }
  if (width != run.engine.ScreenWidth() || height != run.engine.ScreenHeight()) run.engine.SetScreenSize(width, height);
}

void Finish(WebRun& run) {
  emscripten_cancel_main_loop();
  Device::SetRumble(nullptr);
  run.life.reset();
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

// One engine frame, drawn or not; false when the run is over (and finished).
bool StepOnce(WebRun& run, float dt, bool drawn) {
  ++run.frame;
  if (run.renderer) run.renderer->SetDrawing(drawn);
  run.engine.Step(dt);
  if (drawn && run.renderer) ++run.drawn;
  if (run.options.afterFrame) run.options.afterFrame(run.frame);
  if (!Done(run)) return true;
  Finish(run);
  return false;
}

// The frame time judged by the resolution, and its verdict in the log; `lifeChanged` when the page went away
// (hidden, frozen, sideways) or came back since the last frame.
void JudgeFrameTime(WebRun& run, double now, bool lifeChanged) {
  const double since = run.lastFrameAt;
  run.lastFrameAt = now;
  // Time spent away says nothing of the GPU: the stretch under way starts again.
  if (lifeChanged || since < 0 || run.life->Away()) {
    run.resolution.Restart();
    return;
  }
  const AdaptiveResolution::Change c = run.resolution.Feed((now - since) / 1000);
  if (!c.changed) return;
  if (run.renderer) run.renderer->SetSceneScale(c.to);
  const double budget = run.resolution.GetSettings().budget;
  Log::Info("The scene is drawn at " + std::to_string(int(std::lround(c.to * 100))) + "% of the canvas's " +
            std::to_string(run.engine.ScreenWidth()) + "x" + std::to_string(run.engine.ScreenHeight()) + " pixels: frames took " +
            std::to_string(int(std::lround(c.medianFrame * 1000))) + " ms, " + (c.to < c.from ? "over" : "well under") + " the " +
            std::to_string(int(std::lround(budget * 1000))) + " ms budget");
}

void Frame(void* state) {
  WebRun& run = *static_cast<WebRun*>(state);
  FitCanvas(run);
  const double now = emscripten_get_now();
  if (run.options.headless) {
    // The simulated clock: fixed steps as fast as the page allows, the last of them drawn.
    const float dt = 1.0f / (run.options.fps > 0 ? run.options.fps : 60);
    while (emscripten_get_now() - now < SIMULATED_MS_PER_BROWSER_FRAME)
      if (!StepOnce(run, dt, false)) return;
    if (!StepOnce(run, dt, true)) return;
  } else {
    // After time away the pacer starts afresh: the page's return is not replayed as steps.
    const bool lifeChanged = run.life->Changes() != run.lifeChanges;
    run.lifeChanges = run.life->Changes();
    if (lifeChanged) run.pacer.Restart();
    JudgeFrameTime(run, now, lifeChanged);
    const FramePacer::Steps steps = run.pacer.Next(now / 1000);
    for (int i = 0; i < steps.count; ++i)
      if (!StepOnce(run, steps.seconds, i == steps.count - 1)) return;
  }
  if (run.contextLostAt >= 0 && !run.contextLossTold && now - run.contextLostAt > CONTEXT_GRACE_MS) {
    run.contextLossTold = true;
    PageNotice::Show("The browser took the game's graphics away and has not given them back. Reload the page to play "
                     "on: your coins and levels are kept.");
  }
  if (run.renderer) run.renderer->Present(run.engine.ScreenWidth(), run.engine.ScreenHeight());
  const Clock& clock = run.engine.GetClock();
  TellPage(run.frame, run.engine.ScreenWidth(), run.engine.ScreenHeight(), run.drawn, clock.gameTime, clock.realTime,
           run.renderer ? run.renderer->SceneScale() : 0, int(run.life->Away()));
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
  // WebGL 2's core is all the renderer uses: a context given back after a loss needs nothing more.
  attributes.enableExtensionsByDefault = EM_FALSE;
  run.context = emscripten_webgl_create_context(CANVAS, &attributes);
  if (run.context <= 0 || emscripten_webgl_make_context_current(run.context) != EMSCRIPTEN_RESULT_SUCCESS) {
    PageNotice::Show("This browser cannot give the game a WebGL 2 context, which it needs to draw.");
    return false;
  }
  return true;
}

// The context's GPU objects are gone with it: the renderer goes too (deleting on a lost context does
// nothing), and a new one makes them all again from what the engine holds when it comes back.
void ContextLost(WebRun& run) {
  run.renderer.reset();
  run.contextLostAt = emscripten_get_now();
}

void ContextRestored(WebRun& run) {
  run.contextLostAt = -1;
  run.contextLossTold = false;
  if (emscripten_webgl_make_context_current(run.context) == EMSCRIPTEN_RESULT_SUCCESS)
    run.renderer = SceneRenderer::CreateForCurrentContext(run.engine);
  if (!run.renderer) {
    PageNotice::Show("The browser gave the game's graphics back, but the game cannot draw with them. Reload the page "
                     "to play on: your coins and levels are kept.");
    return;
  }
  run.renderer->SetSceneScale(run.resolution.Scale());
  Log::Info("The renderer has made its shaders, meshes, pictures and targets again");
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
  run->renderer = SceneRenderer::CreateForCurrentContext(engine);
  WebAudioDevice* sound = nullptr;
  if (std::unique_ptr<WebAudioDevice> device = WebAudioDevice::Open(engine)) {
    sound = device.get();
    run->audio = std::move(device);
  } else {
    run->audio = std::make_unique<SilentAudioDevice>(engine);
  }
  run->events = std::make_unique<Html5Events>(engine, CANVAS);
  run->late = std::make_unique<LateContent>(engine.GetResources());
  run->life = std::make_unique<PageLife>(engine, CANVAS,
                                         PageLife::Hooks{[run] { ContextLost(*run); }, [run] { ContextRestored(*run); },
                                                         [sound](bool away) {
                                                           if (sound) sound->SetAway(away);
                                                         }});
  Device::SetRumble([] { return BrowserVibrate(200) != 0; });
  Application::ClearQuitRequest(engine);
  TellPageLoopStarts();
  // 0: at the browser's own frame rate; true: this call does not return.
  emscripten_set_main_loop_arg(&Frame, run, 0, EM_TRUE);
  return 0;
}
