#pragma once
// The window of a lost level: continue where it stopped after a rewarded advert, or restart it.
// The restart button comes BUTTON_APPEAR_DELAY seconds after the window opened (real seconds: the
// game is paused under the window).
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "ui/my_button.h"
#include "ui/window_base.h"

class FriendConverter;


class WindowLose : public WindowBase {
  RS_REFLECT(WindowLose, WindowBase)

 public:
  Handle<MyButton> _resetButton;
  Handle<MyButton> _continueButton;
  Handle<Label> _loseText;
  Handle<Label> _message;
  std::string caughtText = "THEY GOT YOU!";
  std::string friendLostText = "A FRIEND DIED!";

  void Awake() override;
  void OnShow(const WindowArgs& args) override;
  void Reset();
  void TryToContinue();

  static void Reflect(TypeBuilder<WindowLose>& t) {
    t.Field("_resetButton", &WindowLose::_resetButton).Field("_continueButton", &WindowLose::_continueButton);
    t.Field("_loseText", &WindowLose::_loseText).Field("_message", &WindowLose::_message);
    t.Field("caughtText", &WindowLose::caughtText).Field("friendLostText", &WindowLose::friendLostText);
  }

 private:
  // Whether a friend died since the last defeat: the friends found dead at each show are kept.
  bool AFriendDiedSinceLastTime();
  std::vector<Handle<FriendConverter>> _mourned;
};
