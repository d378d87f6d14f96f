#pragma once
// Wiring a button or a toggle to a method of the window or view that owns it: the click calls the
// method while the owner exists (a handle, so a destroyed owner is never called).
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"

template <class T>
void OnClick(Button* button, T* owner, void (T::*method)()) {
  if (!button) return;
  Handle<T> self(owner);
  button->AddClickAction([self, method] {
    if (T* o = self.Get()) (o->*method)();
  });
}

template <class T>
void OnValueChanged(Toggle* toggle, T* owner, void (T::*method)(bool)) {
  if (!toggle) return;
  Handle<T> self(owner);
  toggle->AddValueChangedAction([self, method](bool isOn) {
    if (T* o = self.Get()) (o->*method)(isOn);
  });
}
