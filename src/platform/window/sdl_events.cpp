/*
 * Translates SDL events one at a time into calls on the engine. Handle converts positions to the
 * engine's screen pixels, queues pointer and key changes in Input, and routes focus and background
 * changes through SetPaused. What the engine cannot do itself, closing the run or saving a
 * screenshot, goes back to the caller as an Action. The conversion reads the engine's current
 * screen size, so the caller should update that size before passing events on.
 */
#include "platform/window/sdl_events.h"

#include <SDL.h>

#include "platform/device/application.h"
#include "platform/engine.h"
#include "platform/input/input.h"

namespace {
// Letters, digits and function keys are mapped by their distance from the first of the run, so
// KeyCode must keep each run unbroken and in the same order: SDLK_c lies 2 after SDLK_a and gives
// A + 2. Keys not listed become None, which Handle ignores.
KeyCode ToKeyCode(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    default: return KeyCode::None;
  }
}
}  // namespace

// Away from the window the game stands still (the host's pause, beside the game's own) and the
// components hear of it (an advert in progress waits for the player).
void SdlEvents::SetPaused(bool paused) {
  // Minimising can bring both a minimised and a focus-lost event; only the first changes the
  // state, so components are told once for each pause and once for each return.
  if (paused == _paused) return;
  _paused = paused;
  _engine.SetPaused(Engine::PauseSource::Host, paused);
  _engine.NotifyApplicationPause(paused);
}

SdlEvents::Action SdlEvents::Handle(const SDL_Event& e, int windowWidth, int windowHeight) {
  // Window coordinates run from the top left; the screen's from the bottom left, in its pixels.
  const float sx = windowWidth > 0 ? float(_engine.ScreenWidth()) / float(windowWidth) : 1;
  // A window height of zero would divide by zero, so the scale is then 1.
  const float sy = windowHeight > 0 ? float(_engine.ScreenHeight()) / float(windowHeight) : 1;
  // With a 540 by 960 window and a 1080 by 1920 screen both scales are 2, so a click at (100, 200)
  // becomes (200, 1520).
  auto fromWindow = [&](int x, int y) { return Vector2(float(x) * sx, float(_engine.ScreenHeight()) - float(y) * sy); };
  // SDL gives finger positions as fractions of the window, so no window size is needed: (0.25,
  // 0.25) on that same screen becomes (270, 1440).
  auto fromTouch = [&](float x, float y) {
    return Vector2(x * float(_engine.ScreenWidth()), (1 - y) * float(_engine.ScreenHeight()));
  };
  using Kind = PointerEvent::Kind;
  switch (e.type) {
    case SDL_QUIT: return Action::Quit;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; SDL's mouse copies of them would count twice.
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
      Input::QueuePointer(_engine, e.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release, fromWindow(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) Input::QueuePointer(_engine, Kind::Move, fromWindow(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN: Input::QueuePointer(_engine, Kind::Press, fromTouch(e.tfinger.x, e.tfinger.y)); break;
    case SDL_FINGERMOTION: Input::QueuePointer(_engine, Kind::Move, fromTouch(e.tfinger.x, e.tfinger.y)); break;
    case SDL_FINGERUP: Input::QueuePointer(_engine, Kind::Release, fromTouch(e.tfinger.x, e.tfinger.y)); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key repeats its down event; skipping repeats leaves one press and one release.
      if (e.key.repeat) break;
      const KeyCode key = ToKeyCode(e.key.keysym.sym);
      if (key == KeyCode::None) break;
      const bool down = e.type == SDL_KEYDOWN;
      Input::QueueKey(_engine, key, down);
      // Escape is queued as an ordinary key and also handled at once, on the press only, so that
      // its release does not trigger it again.
      if (down && key == KeyCode::Escape) Application::HandleEscape(_engine);
      if (down && key == KeyCode::F12) return Action::Screenshot;
      break;
    }
    case SDL_WINDOWEVENT:
      // Either loss pauses and either return resumes; the two are not counted against each other.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
      break;
    case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
    default: break;
  }
  return Action::None;
}
