#pragma once
// A short shrink-and-grow bounce of an element, in real time (it plays while the game is paused).
// `_button`, when set, bounces it on that button's clicks.
#include "platform/component.h"
#include "platform/ui/button.h"


class ButtonSizeEffect : public Component {
  RS_REFLECT(ButtonSizeEffect, Component)

 public:
  Vector3 startScale{1, 1, 1};
  float step = 0.02f;
  float limit = 0.8f;
  float timeStep = 0.01f;
  Handle<Button> _button;

  void Boop();
  void Awake() override;
  void OnEnable() override;

  static void Reflect(TypeBuilder<ButtonSizeEffect>& t) {
    t.Field("step", &ButtonSizeEffect::step).Field("limit", &ButtonSizeEffect::limit);
    t.Field("timeStep", &ButtonSizeEffect::timeStep).Field("_button", &ButtonSizeEffect::_button);
  }

 private:
  Routine Shrink();
  Routine Grow();
};
