#pragma once
// What takes the player away from the game in a browser, and what the game does meanwhile. The
// page hidden (another tab, the phone's home screen, a locked screen: `visibilitychange`,
// `pagehide`), frozen by the browser (`freeze`), its WebGL context lost (`webglcontextlost`), or a
// phone held sideways: each is a reason to be away, and while any holds, game time stands still
// (the engine's host pause) and the components hear of an application pause (an advert in
// progress waits). Sound is suspended while the page is hidden, frozen or without its context;
// held sideways the player is still there, and the music goes on under the page's request to turn
// the phone upright. A lost context is kept from being given up (its default prevented) so that
// the browser restores it; the hooks drop the GPU's copies when it goes and make them again when
// it comes back.
#include <functional>

class Engine;

class PageLife {
 public:
  enum Reason : unsigned { HIDDEN = 1, FROZEN = 2, CONTEXT_LOST = 4, SIDEWAYS = 8 };
  struct Hooks {
    std::function<void()> contextLost;
    std::function<void()> contextRestored;
    std::function<void(bool away)> sound;
  };

  // Listens on the page and on the canvas of the given CSS selector; the reasons that already hold
  // (a page opened hidden or sideways) take effect at once.
  PageLife(Engine& engine, const char* canvas, Hooks hooks);
  ~PageLife();
  PageLife(const PageLife&) = delete;
  PageLife& operator=(const PageLife&) = delete;

  // The reasons that hold now (a mask of Reason).
  unsigned Away() const { return _away; }
  // Counts the changes of Away(): a frame loop that sees it move knows the page came and went.
  unsigned Changes() const { return _changes; }
  void Set(Reason reason, bool holds);

 private:
  Engine& _engine;
  Hooks _hooks;
  unsigned _away = 0;
  unsigned _changes = 0;
};
