#pragma once
// The window of a lost level: continue where it stopped after a rewarded advert, or restart it.
// The restart button comes BUTTON_APPEAR_DELAY seconds after the window opened (real seconds: the
// game is paused under the window).
#include "ui/window_base.h"
#include "platform/ui/label.h"
#include "ui/my_button.h"


class WindowLose : public WindowBase {
  RS_REFLECT(WindowLose, WindowBase)

 public:
  Handle<MyButton> _resetButton;
  Handle<MyButton> _continueButton;
  Handle<Label> _loseText;

  void Awake() override;
  void OnShow(const WindowArgs& args) override;
  void Reset();
  void TryToContinue();

  static void Reflect(TypeBuilder<WindowLose>& t) {
    t.Field("_resetButton", &WindowLose::_resetButton).Field("_continueButton", &WindowLose::_continueButton);
    t.Field("_loseText", &WindowLose::_loseText);
  }
};
