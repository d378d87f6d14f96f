#include "platform/web/page_life.h"

#include <emscripten.h>

#include <string>

#include "platform/engine.h"
#include "platform/log.h"

namespace {
// A phone (a coarse pointer: a finger) held with its long side across. A window on a desktop is
// wider than tall too, and the game shows there as a column in the middle.
EM_JS(void, ListenToThePage, (PageLife* life, const char* canvasSelector), {
  const canvas = document.querySelector(UTF8ToString(canvasSelector));
  const HIDDEN = 1, FROZEN = 2, CONTEXT_LOST = 4, SIDEWAYS = 8;
  const set = (reason, holds) => _railshot_page_life(life, reason, holds ? 1 : 0);
  const sideways = matchMedia("(orientation: landscape) and (pointer: coarse)");
  const listeners = [
    [document, "visibilitychange", () => set(HIDDEN, document.visibilityState === "hidden")],
    [window, "pagehide", () => set(HIDDEN, true)],
    [window, "pageshow", () => set(HIDDEN, document.visibilityState === "hidden")],
    [document, "freeze", () => set(FROZEN, true)],
    [document, "resume", () => set(FROZEN, false)],
    // Prevented: the browser may then give the context back (it restores none otherwise).
    [canvas, "webglcontextlost", (e) => { e.preventDefault(); set(CONTEXT_LOST, true); }],
    [canvas, "webglcontextrestored", () => set(CONTEXT_LOST, false)],
    [sideways, "change", () => set(SIDEWAYS, sideways.matches)],
  ];
  // Each listener is [target, type, listener]. (No destructuring: the optimizer of Debian's
  // emscripten mangles it in a for-of.)
  listeners.forEach((l) => l[0].addEventListener(l[1], l[2]));
  Module.railshotPageLife = () => {
    listeners.forEach((l) => l[0].removeEventListener(l[1], l[2]));
    document.body.classList.remove("sideways");
  };
  if (document.visibilityState === "hidden") set(HIDDEN, true);
  if (sideways.matches) set(SIDEWAYS, true);
});

EM_JS(void, StopListening, (), {
  if (Module.railshotPageLife) Module.railshotPageLife();
  Module.railshotPageLife = null;
});

// The page asks the player to turn the phone (index.html shows it on this class).
EM_JS(void, ShowTurnRequest, (int shown), { document.body.classList.toggle("sideways", shown !== 0); });

struct Said {
  const char* away;
  const char* back;
};
Said Describe(PageLife::Reason reason) {
  switch (reason) {
    case PageLife::HIDDEN: return {"The page is hidden", "The page is shown again"};
    case PageLife::FROZEN: return {"The browser froze the page", "The page runs again"};
    case PageLife::CONTEXT_LOST: return {"The WebGL context is lost", "The WebGL context is back"};
    case PageLife::SIDEWAYS: return {"The phone is held sideways", "The phone is upright again"};
  }
  return {"Away", "Back"};
}

constexpr unsigned SOUND_AWAY = PageLife::HIDDEN | PageLife::FROZEN | PageLife::CONTEXT_LOST;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void railshot_page_life(PageLife* life, int reason, int holds) {
  life->Set(PageLife::Reason(reason), holds != 0);
}

PageLife::PageLife(Engine& engine, const char* canvas, Hooks hooks) : _engine(engine), _hooks(std::move(hooks)) {
  ListenToThePage(this, canvas);
}

PageLife::~PageLife() {
  StopListening();
  if (_away) _engine.SetPaused(Engine::PauseSource::Host, false);
}

void PageLife::Set(Reason reason, bool holds) {
  const unsigned before = _away;
  _away = holds ? (_away | reason) : (_away & ~unsigned(reason));
  if (_away == before) return;
  ++_changes;
  if (reason == SIDEWAYS) ShowTurnRequest(holds);
  if (reason == CONTEXT_LOST && holds && _hooks.contextLost) _hooks.contextLost();
  if (reason == CONTEXT_LOST && !holds && _hooks.contextRestored) _hooks.contextRestored();
  if (bool(before & SOUND_AWAY) != bool(_away & SOUND_AWAY) && _hooks.sound) _hooks.sound(_away & SOUND_AWAY);
  _engine.SetPaused(Engine::PauseSource::Host, _away != 0);
  if (!before != !_away) _engine.NotifyApplicationPause(_away != 0);
  const Said said = Describe(reason);
  if (holds) Log::Info(std::string(said.away) + ": the game stands still");
  else Log::Info(std::string(said.back) + (_away ? ", but the game waits on" : ": the game goes on"));
}
