/*
 * Plays the bounce as a chain of short routines: each waits one time step, changes the scale once
 * and starts the next, down to the limit and back up to the scale noted on enable.
 */
#include "ui/button_size_effect.h"

#include "platform/scene_object.h"
#include "platform/ui/button.h"

void ButtonSizeEffect::Awake() {
  if (Button* b = _button.Get()) {
    Handle<ButtonSizeEffect> self(this);
    b->AddClickAction([self] {
      if (ButtonSizeEffect* e = self.Get(); e && e->IsActiveAndEnabled()) e->Boop();
    });
  }
}

void ButtonSizeEffect::OnEnable() { startScale = GetTransform().LocalScale(); }

void ButtonSizeEffect::Boop() { StartRoutine(Shrink()); }

Routine ButtonSizeEffect::Shrink() {
  co_await WaitRealtime{timeStep};
  Transform& t = GetTransform();
  if (t.LocalScale().x > limit) {
    t.SetLocalScale(t.LocalScale() - Vector3(step));
    StartRoutine(Shrink());
  } else {
    StartRoutine(Grow());
  }
}

Routine ButtonSizeEffect::Grow() {
  co_await WaitRealtime{timeStep};
  Transform& t = GetTransform();
  if (t.LocalScale().x < startScale.x) {
    t.SetLocalScale(t.LocalScale() + Vector3(step));
    StartRoutine(Grow());
  } else {
    // Sets the exact start scale, since the added steps may overshoot or gather rounding errors.
    t.SetLocalScale(startScale);
  }
}
