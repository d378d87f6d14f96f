#pragma once
// The one long-lived owner of every window: a registry by kind, the stack of open windows (bottom
// first), the loading splash of the first level, and the level events that open the main screen,
// the victory and defeat windows and the two reward windows.
#include <map>
#include <vector>

#include "core/event.h"
#include "platform/scene_object.h"
#include "ui/win_type.h"
#include "ui/window_base.h"

class CanvasGroup;
class WeaponConfig;

class GUIManager : public Component {
  RS_REFLECT(GUIManager, Component)

 public:
  // The engine's live manager; clones the template that GameConfig names when there is none.
  static GUIManager* Instance(Engine& engine);
  static GUIManager* Existing(Engine& engine);

  void ShowWindow(WinType type, WinOpenBeh beh, const WindowArgs& args = {});
  void CloseLastWindow();
  void CloseWindow(WindowBase* window);
  WindowBase* GetWindow(WinType type) const;
  const std::vector<Handle<WindowBase>>& OpenedWindows() const { return _openedWindows; }
  WindowBase* TopWindow() const;
  bool SplashShown() const;

  void Awake() override;
  void Update() override;

  static void Reflect(TypeBuilder<GUIManager>& t) { t.Field("_loadingSplash", &GUIManager::_loadingSplash); }

 private:
  void OnFailed();
  void OnComplete();
  void LevelStarted();
  void TryToUnlockWeaponWithProgress(WeaponConfig* weapon);
  void TryToGiveSpecialWeapon();
  void HideSplash();

  Handle<SceneObject> _loadingSplash;
  Handle<CanvasGroup> _loadingSplashCanvasGroup;
  std::map<WinType, Handle<WindowBase>> _allWindows;
  std::vector<Handle<WindowBase>> _openedWindows;
  bool _splashRemoved = false;
  Subscriptions _subscriptions;
};
