#pragma once
// Base of the widgets that take taps (buttons, toggles): an interactable flag and the tints of its
// graphic in the normal, pressed and disabled states. A click is a release inside the same widget
// that the press began on.
#include "platform/component.h"
#include "platform/ui/graphic.h"

class Selectable : public Component {
  RS_REFLECT(Selectable, Component)

 public:
  bool interactable = true;
  Handle<Graphic> targetGraphic;  // none: the graphic on the same object
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  // Taken through the canvas groups above too.
  bool AcceptsTaps() const;
  bool IsPressed() const { return _pressed; }

  void Awake() override;
  // The tint of the target graphic follows the state.
  void LateUpdate() override;

  // Called by the user interface module.
  void SetPressed(bool pressed) { _pressed = pressed; }
  virtual void Click() = 0;

  static void Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable).Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("normalColor", &Selectable::normalColor).Field("pressedColor", &Selectable::pressedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
  }

 protected:
  void ApplyTint();

 private:
  bool _pressed = false;
};
