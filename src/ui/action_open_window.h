#pragma once
// Turns the game button on its object into one that opens a window of a kind, with a behaviour
// towards the open ones; the manager is looked up at click time.
#include "platform/component.h"
#include "ui/win_type.h"

class ActionOpenWindow : public Component {
  RS_REFLECT(ActionOpenWindow, Component)

 public:
  WinType _winType = WinType::Main;
  WinOpenBeh _openBeh = WinOpenBeh::None;

  void Awake() override;

  static void Reflect(TypeBuilder<ActionOpenWindow>& t) {
    t.Field("_winType", &ActionOpenWindow::_winType).Field("_openBeh", &ActionOpenWindow::_openBeh);
  }
};

// Turns the game button on its object into one that closes the top window.
class ActionCloseWindow : public Component {
  RS_REFLECT(ActionCloseWindow, Component)

 public:
  void Awake() override;
  static void Reflect(TypeBuilder<ActionCloseWindow>&) {}
};
