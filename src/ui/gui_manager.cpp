/*
 * Keeps one window manager per engine session and turns level events into changes of the window
 * stack. Awake registers the windows among its children, opens the main one and only then
 * subscribes to the events. After that, windows come and go through ShowWindow and CloseWindow,
 * which share the stack whose last entry is the top window. Timed callbacks reach the manager
 * through a handle, because it may be gone when they run.
 */
#include "ui/gui_manager.h"

#include <string>

#include "core/events.h"
#include "core/timers.h"
#include "flow/config.h"
#include "flow/game_logic_helper.h"
#include "platform/input/input.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "progression/game_progress.h"
#include "services/ads_manager.h"
#include "ui/window_base.h"

namespace {
std::string LevelText(Engine& engine) { return std::to_string(GameProgress::Profile(engine)->LevelIndex); }

std::string Describe(const WindowBase& w) { return w.GetSceneObject().Name() + " (SceneObject)"; }
}  // namespace

GUIManager* GUIManager::Existing(Engine& engine) { return engine.Session<Handle<GUIManager>>().Get(); }

// The clone's Awake stores it in the session, so the result is read back through Existing and not
// taken from the clone. Returns nullptr, with an error logged, when the configuration names no
// template or the template carries no GUIManager.
GUIManager* GUIManager::Instance(Engine& engine) {
  if (GUIManager* m = Existing(engine)) return m;
  const GameConfig* config = GameConfig::GetGameConfig(engine);
  SceneObject* prototype = config ? config->GUIManager() : nullptr;
  if (!prototype) {
    Log::Error("GameConfig names no window manager (_guiManager): the game has no windows");
    return nullptr;
  }
  Instantiate(*prototype);
  if (!Existing(engine)) Log::Error("The window manager template \"" + prototype->Name() + "\" has no GUIManager");
  return Existing(engine);
}

void GUIManager::Awake() {
  // Stored first, so that Existing already finds this manager while the main window opens further
  // down.
  GetEngine().Session<Handle<GUIManager>>() = this;
  if (SceneObject* splash = _loadingSplash.Get()) {
    splash->SetActive(true);
    _loadingSplashCanvasGroup = splash->GetComponent<CanvasGroup>();
  }
  GetSceneObject().DontDestroyOnLoad();
  for (WindowBase* w : GetSceneObject().GetComponentsInChildren<WindowBase>(true)) {
    // The first window of a kind keeps its place. A duplicate is logged and hidden below, but
    // GetWindow never returns it. An entry whose window is gone is simply replaced.
    if (auto it = _allWindows.find(w->Type); it != _allWindows.end() && it->second.Get()) {
      Log::Error("Window Duplicate " + Describe(*w) + " and " + Describe(*it->second.Get()));
    } else {
      _allWindows[w->Type] = w;
    }
    w->GetSceneObject().SetActive(false);
  }
  // Has to follow the loop, since ShowWindow looks the window up in the registry.
  ShowWindow(WinType::Main, WinOpenBeh::CloseAll);
  GlobalEvents::Of(GetEngine()).SetGamePaused(true);
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnLevelFailed.Connect<&GUIManager::OnFailed>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnLevelFinished.Connect<&GUIManager::OnComplete>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnLevelStarted.Connect<&GUIManager::LevelStarted>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnTryToUnlockWeaponWithProgress.Connect<&GUIManager::TryToUnlockWeaponWithProgress>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnTryToGiveSpecialWeapon.Connect<&GUIManager::TryToGiveSpecialWeapon>(this));
}

void GUIManager::Update() {
  // On the desktop, Escape closes a window opened over another (the store, the settings); the main,
  // victory and defeat windows stay. Nothing closes while an advert plays or while the window on
  // top holds a reward on its way: what the advert pays must reach the player.
  if (!Input::GetKeyDown(GetEngine(), KeyCode::Escape) || _openedWindows.size() < 2 || AdsManager::IsShowing(GetEngine())) return;
  const WindowBase* top = TopWindow();
  if (top && top->Type != WinType::Main && top->Type != WinType::Victory && top->Type != WinType::Defeat && top->MayClose())
    CloseLastWindow();
}

// Gives nullptr both for a kind that was never registered and for a window that has since been
// destroyed.
WindowBase* GUIManager::GetWindow(WinType type) const {
  auto it = _allWindows.find(type);
  return it == _allWindows.end() ? nullptr : it->second.Get();
}

WindowBase* GUIManager::TopWindow() const { return _openedWindows.empty() ? nullptr : _openedWindows.back().Get(); }

bool GUIManager::SplashShown() const {
  const SceneObject* splash = _loadingSplash.Get();
  return splash && splash->ActiveSelf();
}

// With the stack [Main, Store], opening Victory gives [Main, Victory] for ClosePrevious, [Victory]
// for CloseAll, and [Main, Store, Victory] with Store hidden for None. An unregistered kind
// returns before the stack is touched, so the open windows stay as they are.
void GUIManager::ShowWindow(WinType type, WinOpenBeh beh, const WindowArgs& args) {
  WindowBase* window = GetWindow(type);
  if (!window) {
    // The name is picked by position, so the entries have to stand in the order of the enum's
    // values, counted from 0.
    Log::Error(std::string("No window of the kind ") + std::string(EnumNames<WinType>::Entries()[std::size_t(type)].name) +
               " is registered");
    return;
  }
  if (beh == WinOpenBeh::ClosePrevious) {
    if (WindowBase* top = TopWindow()) CloseWindow(top);
  } else if (beh == WinOpenBeh::CloseAll) {
    // Closes from the top down. OnClose may change the stack itself, so the index is checked
    // against the current size before each use.
    for (std::size_t i = _openedWindows.size(); i-- > 0;)
      if (i < _openedWindows.size()) CloseWindow(_openedWindows[i].Get());
  } else if (WindowBase* top = TopWindow()) {
    top->GetSceneObject().SetActive(false);
  }
  // Pushed before OnShow, so TopWindow already names this window while OnShow runs.
  _openedWindows.emplace_back(window);
  window->OnShow(args);
}

// The entry is erased before OnClose, which therefore sees the stack without this window. A window
// that is not on the stack gets no OnClose, yet the top one is still shown again. Null matches the
// first entry whose window is gone, so CloseLastWindow can clear such an entry too.
void GUIManager::CloseWindow(WindowBase* window) {
  for (std::size_t i = 0; i < _openedWindows.size(); ++i)
    if (_openedWindows[i].Get() == window) {
      _openedWindows.erase(_openedWindows.begin() + std::ptrdiff_t(i));
      if (window) window->OnClose();
      break;
    }
  if (WindowBase* top = TopWindow()) top->GetSceneObject().SetActive(true);
}

void GUIManager::CloseLastWindow() {
  if (!_openedWindows.empty()) CloseWindow(_openedWindows.back().Get());
}

void GUIManager::LevelStarted() {
  ShowWindow(WinType::Main, WinOpenBeh::CloseAll);
  GlobalEvents::Of(GetEngine()).SetGamePaused(true);
  if (_splashRemoved) return;
  // Set before the fade begins, so a level that starts during it does not start a second one.
  _splashRemoved = true;
  // Real time: the game is paused on the main screen while the splash fades.
  Handle<GUIManager> self(this);
  Engine& engine = GetEngine();
  Coroutines::WaitRealtime(engine, 0.5f, [&engine, self] {
    Coroutines::EveryFrameRealtime(
        engine, 0.3f,
        [self](float t) {
          // The splash fades as t grows: t = 0.25 leaves an alpha of 0.75.
          if (GUIManager* m = self.Get(); m && m->_loadingSplashCanvasGroup) m->_loadingSplashCanvasGroup->alpha = 1 - t;
        },
        [self] {
          if (GUIManager* m = self.Get()) m->HideSplash();
        });
  });
}

void GUIManager::HideSplash() {
  // The fade left the group transparent; full alpha is restored so that the splash would be
  // visible if it were activated again.
  if (CanvasGroup* g = _loadingSplashCanvasGroup.Get()) g->alpha = 1;
  if (SceneObject* splash = _loadingSplash.Get()) splash->SetActive(false);
}

void GUIManager::OnComplete() {
  Log::Info("**==> Level Complete " + LevelText(GetEngine()));
  ShowWindow(WinType::Victory, WinOpenBeh::ClosePrevious);
}

void GUIManager::OnFailed() {
  Log::Info("**==> Level Faile " + LevelText(GetEngine()));
  ShowWindow(WinType::Defeat, WinOpenBeh::ClosePrevious);
}

// Opens over the current window without closing it, so that window returns when the reward window
// closes. Victory and defeat replace the top window instead.
void GUIManager::TryToUnlockWeaponWithProgress(WeaponConfig* weapon) {
  Log::Info("**==> Try to Unlock New Weapon " + LevelText(GetEngine()));
  ShowWindow(WinType::NewWeapon, WinOpenBeh::None, {.weapon = weapon});
}

void GUIManager::TryToGiveSpecialWeapon() {
  Log::Info("**==> Try to Give Special Weapon " + LevelText(GetEngine()));
  ShowWindow(WinType::SpecialWeapon, WinOpenBeh::None);
}
