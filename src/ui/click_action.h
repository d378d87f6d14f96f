#pragma once
// Wiring a button to a method of the window or view that owns it: the click calls the method while
// the owner exists (a handle, so a destroyed owner is never called).
#include "platform/scene_object.h"
#include "platform/ui/button.h"

template <class T>
void OnClick(Button* button, T* owner, void (T::*method)()) {
  if (!button) return;
  Handle<T> self(owner);
  button->AddClickAction([self, method] {
    if (T* o = self.Get()) (o->*method)();
  });
}
