#pragma once
// The game's button: every click plays the button sound; with _watchForAds it is usable only while
// a rewarded advert can be shown.
#include "core/event.h"
#include "platform/ui/button.h"

class MyButton : public Button {
  RS_REFLECT(MyButton, Button)

 public:
  bool _watchForAds = false;

  void SetInteractable(bool interactable) { Button::SetInteractable(interactable); }

  void Awake() override;
  void Start() override;

  static void Reflect(TypeBuilder<MyButton>& t) { t.Field("_watchForAds", &MyButton::_watchForAds); }

 private:
  Subscriptions _subscriptions;
};
