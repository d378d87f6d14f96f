/*
 * Drives the engine frame by frame, either in a window or without one. RunWindow tries SDL, then a
 * display, then an OpenGL ES context, and at each failure hands the same options to RunHeadless.
 * Both loops number frames from 1, step the engine, let FrameWriter save pictures, call the
 * afterFrame hook and ask Done whether to stop. The exit status comes from FrameWriter: 1 when the
 * folder cannot be written or a picture failed, otherwise 0.
 */
#include "platform/window/app_runner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <memory>

#include "platform/audio/sdl_audio_device.h"
#include "platform/device/application.h"
#include "platform/device/device.h"
#include "platform/engine.h"
#include "platform/frame_pacer.h"
#include "platform/log.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screen_capture.h"
#include "platform/window/sdl_events.h"
#include "platform/window/sdl_library.h"

namespace {
// Numbered frames in the screenshot folder. A folder that cannot be written is refused before the
// first frame; a picture that fails later is counted, said once, and fails the run.
class FrameWriter {
 public:
  // An interval below 1 becomes 1, which keeps the modulo in Captures from dividing by zero.
  explicit FrameWriter(const RunOptions& o) : _dir(o.screenshots), _every(o.every > 0 ? o.every : 1) {}
  // False (after logging why) when pictures were asked for and the folder cannot take them.
  bool Ready() const {
    if (_dir.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(_dir, ec);
    // A folder that exists may still refuse files, so a small file is really created and then
    // removed.
    const std::filesystem::path probe = _dir / ".railshot-write-check";
    // fopen is skipped when the folder could not be made, so the message below takes its reason
    // from ec in that case and from errno when it was the file that failed.
    std::FILE* f = ec ? nullptr : std::fopen(probe.c_str(), "wb");
    if (f) {
      std::fclose(f);
      std::filesystem::remove(probe, ec);
      return true;
    }
    Log::Error("Cannot write screenshots to " + _dir.string() + ": " + (ec ? ec.message() : std::strerror(errno)));
    return false;
  }
  // With an interval of 10 the pictures are of frames 10, 20, 30; frame 1 is taken only when the
  // interval is 1.
  bool Captures(int frame) const { return !_dir.empty() && frame % _every == 0; }
  void AfterFrame(Engine& engine, int frame, bool rendering) {
    if (!Captures(frame) || !rendering) return;
    char name[32];
    // Five digits with leading zeros keep the files in frame order when sorted by name: frame 10
    // becomes frame_00010.png.
    std::snprintf(name, sizeof name, "frame_%05d.png", frame);
    std::string error;
    if (ScreenCapture::CaptureScreenshot(engine, _dir / name, &error)) {
      ++_written;
      return;
    }
    // Only the first failure is logged as it happens, so a full disk does not fill the log; Report
    // gives the total.
    if (_failed++ == 0) Log::Error(error);
  }
  // The run's exit status as far as the pictures go.
  int Report() const {
    if (_dir.empty()) return 0;
    Log::Info("Wrote " + std::to_string(_written) + " screenshots to " + _dir.string());
    if (_failed == 0) return 0;
    Log::Error(std::to_string(_failed) + " of " + std::to_string(_failed + _written) + " screenshots could not be written to " +
               _dir.string());
    return 1;
  }

 private:
  std::filesystem::path _dir;
  int _every;
  int _written = 0;
  int _failed = 0;
};

// Asked after a frame has been stepped, so a limit of 3 ends the run once frame 3 is complete. A
// limit of 0 leaves only the quit request.
bool Done(Engine& engine, const RunOptions& o, int frame) {
  return (o.frames > 0 && frame >= o.frames) || Application::IsQuitRequested(engine);
}

int RunHeadless(Engine& engine, const RunOptions& o) {
  engine.SetScreenSize(o.width, o.height);
  // Without pictures to keep, a headless run draws nothing: it plays at many times real speed.
  const std::unique_ptr<SceneRenderer> renderer = o.screenshots.empty() ? nullptr : SceneRenderer::CreateHeadless(engine);
  SilentAudioDevice audio(engine);
  FrameWriter writer(o);
  // Checked before the loop, so a long run does not end with nothing saved.
  if (!writer.Ready()) return 1;
  // The clock is fixed and does not depend on how long a frame takes to compute. A rate of zero or
  // less counts as 60, or about 0.0167 seconds a frame.
  const float frameTime = 1.0f / (o.fps > 0 ? o.fps : 60);
  // A quit request left from before would otherwise end this run after its first frame.
  Application::ClearQuitRequest(engine);
  for (int frame = 1;; ++frame) {
    // Set before the step, so that drawing is on just for frames that will be saved; the others
    // are still played.
    if (renderer) renderer->SetDrawing(writer.Captures(frame));
    engine.Step(frameTime);
    writer.AfterFrame(engine, frame, renderer != nullptr);
    if (o.afterFrame) o.afterFrame(frame);
    // Comes after the writer and the hook, so the last frame is saved and reported as well.
    if (Done(engine, o, frame)) break;
  }
  return writer.Report();
}

// A game controller that can rumble, for vibration.
SDL_GameController* OpenRumbleController() {
  // Rumble can only be asked of an opened controller, so each one is opened, tested and closed
  // again if it has none. The first that can rumble is returned open, and the caller must close
  // it.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
      if (SDL_GameControllerHasRumble(c)) return c;
      SDL_GameControllerClose(c);
    }
  }
  return nullptr;
}

int RunWindow(Engine& engine, const RunOptions& o) {
  // Has to come before any other SDL call, since those go through pointers that Load fills.
  if (std::string error; !SdlLibrary::Load(error)) {
    Log::Warning("No window (" + error + "): running headless");
    return RunHeadless(engine, o);
  }
  // One renderer everywhere: ask SDL for an OpenGL ES context through EGL.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  // Keeps SDL from also reporting touches as mouse events; SdlEvents drops such copies too.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("No display for a window (") + SDL_GetError() + "): running headless");
    return RunHeadless(engine, o);
  }
  // Without a display SDL quietly picks a window-less driver; that is no window to show.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // A driver named in SDL_VIDEODRIVER was chosen on purpose, so an offscreen window is then
  // accepted.
  if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    Log::Warning("No display for a window: running headless");
    SDL_Quit();
    return RunHeadless(engine, o);
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both. They ask for OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("Railshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    // The error text is read before the clean-up, whose own SDL calls could replace it.
    Log::Warning(std::string("Could not open an OpenGL ES window (") + SDL_GetError() + "): running headless");
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return RunHeadless(engine, o);
  }
  SDL_GL_SetSwapInterval(1);
  // The block below ends before the context is deleted, so the renderer and the audio device are
  // destroyed while the context and SDL still exist.
  int status = 0;
  {
    // The window smooths its edges with 4 samples a pixel where the GPU has them.
    std::unique_ptr<SceneRenderer> renderer = SceneRenderer::CreateForCurrentContext(engine, 4);
    std::unique_ptr<AudioDevice> audio = SdlAudioDevice::Open(engine);
    if (!audio) audio = std::make_unique<SilentAudioDevice>(engine);
    SDL_GameController* controller = OpenRumbleController();
    // The strength 0xC000 is about three quarters of the largest value, 0xFFFF, on both motors,
    // for 200 milliseconds. The function keeps the raw controller pointer, so it must be taken
    // back before the controller is closed.
    if (controller) Device::SetRumble([controller] { return SDL_GameControllerRumble(controller, 0xC000, 0xC000, 200) == 0; });
    SdlEvents events(engine);
    FrameWriter writer(o);
    // The loop is then skipped, but the clean-up after it still runs.
    if (!writer.Ready()) status = 1;
    int shots = 0;
    Application::ClearQuitRequest(engine);
    FramePacer pacer;
    // The frame number advances in the inner loop, because one pass may step several frames.
    for (int frame = 1; status == 0;) {
      int ww = 0, wh = 0, dw = 0, dh = 0;
      SDL_GetWindowSize(window, &ww, &wh);
      SDL_GL_GetDrawableSize(window, &dw, &dh);
      // Resizing is noticed by comparing sizes on every pass. The drawable is measured in pixels
      // and can be larger than the window on a high-density display, for example 1080 by 1920 for
      // a window of 540 by 960.
      if (dw != engine.ScreenWidth() || dh != engine.ScreenHeight()) engine.SetScreenSize(dw, dh);
      bool quit = false, screenshot = false;
      for (SDL_Event e; SDL_PollEvent(&e);) {
        const SdlEvents::Action a = events.Handle(e, ww, wh);
        // Results are gathered over the whole queue, so a later event does not cancel an earlier
        // quit or screenshot.
        quit |= a == SdlEvents::Action::Quit;
        screenshot |= a == SdlEvents::Action::Screenshot;
      }
      if (quit) break;
      // A late frame catches up in several steps, only the last of them drawn.
      const FramePacer::Steps steps = pacer.Next(double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()));
      bool done = false;
      for (int i = 0; i < steps.count && !done; ++i, ++frame) {
        if (renderer) renderer->SetDrawing(i == steps.count - 1);
        engine.Step(steps.seconds);
        if (o.afterFrame) o.afterFrame(frame);
        done = Done(engine, o, frame);
      }
      if (renderer) renderer->Present(dw, dh);
      SDL_GL_SwapWindow(window);
      // The inner loop has already moved past the last step: after frames 5, 6 and 7 the counter
      // is 8, and the picture belongs to frame 7.
      writer.AfterFrame(engine, frame - 1, renderer != nullptr);
      if (screenshot) {
        const std::filesystem::path dir = o.screenshots.empty() ? std::filesystem::current_path() : o.screenshots;
        const std::filesystem::path file = dir / ("screenshot_" + std::to_string(++shots) + ".png");
        if (ScreenCapture::CaptureScreenshot(engine, file)) Log::Info("Saved to: " + file.string());
      }
      if (done) break;
    }
    // A status of 1 from the folder check is kept; otherwise the pictures decide.
    if (status == 0) status = writer.Report();
    // Taken back first, so nothing can rumble through a closed controller.
    Device::SetRumble(nullptr);
    if (controller) SDL_GameControllerClose(controller);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
}  // namespace

int RunFrames(Engine& engine, const RunOptions& options) {
  return options.headless ? RunHeadless(engine, options) : RunWindow(engine, options);
}
