#pragma once
// Base of every window: visible exactly while its scene object is active. The creation hook is
// Awake (a window is authored inactive, so it runs at its first show), the destruction hook
// OnDestroy. Windows that override OnShow call the base first.
#include "platform/component.h"
#include "ui/win_type.h"

class WeaponConfig;

// What a window is handed when it opens. Only the new-weapon window reads anything: the weapon it
// offers (none when it is opened without one).
struct WindowArgs {
  WeaponConfig* weapon = nullptr;
};

class WindowBase : public Component {
  RS_REFLECT(WindowBase, Component)

 public:
  WinType Type = WinType::Main;

  virtual void OnShow(const WindowArgs& args);
  virtual void OnClose();
  // Whether closing the window now (Escape) would throw nothing away: false while a reward the
  // player has paid for is still on its way, or while the window holds its close control back.
  virtual bool MayClose() const { return true; }
  bool IsVisible() const;

  static void Reflect(TypeBuilder<WindowBase>& t) { t.Field("Type", &WindowBase::Type); }
};
