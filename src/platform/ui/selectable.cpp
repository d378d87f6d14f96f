/*
 * Decides whether a widget may be tapped, tints its graphic to match, and runs the actions of
 * buttons and toggles. The tint is worked out afresh in each LateUpdate, so a changed flag or
 * colour needs no call to refresh it.
 */
#include "platform/ui/selectable.h"

#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/toggle.h"

bool Selectable::AcceptsTaps() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (const CanvasGroup* g = t->GetSceneObject().GetComponent<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyTint();
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  // Refusing taps outranks being pressed, so a widget disabled under the finger shows the disabled
  // colour.
  g->SetTint(!AcceptsTaps() ? disabledColor : _pressed ? pressedColor : normalColor);
}

void Button::Click() {
  if (!AcceptsTaps()) return;
  // By index over the actions there are now: one may add another, which runs from the next click.
  const std::size_t count = _clickActions.size();
  for (std::size_t i = 0; i < count && i < _clickActions.size(); ++i) {
    const Action action = _clickActions[i];
    action();
  }
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  // Stored before the actions run, so an action that reads IsOn gets the new value.
  _isOn = on;
  ShowGraphic();
  const std::size_t count = _valueChanged.size();
  for (std::size_t i = 0; i < count && i < _valueChanged.size(); ++i) {
    // Called through a copy: an action that adds another may make the vector reallocate,
    // destroying the stored one while it runs.
    const Action action = _valueChanged[i];
    action(on);
  }
}

void Toggle::Click() {
  if (AcceptsTaps()) SetIsOn(!_isOn);
}

void Toggle::ShowGraphic() {
  if (SceneObject* g = graphic.Get()) g->SetActive(_isOn);
}
