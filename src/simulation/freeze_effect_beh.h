#pragma once
// Counts a freeze down and calls back when it runs out; added to a frozen character's root.
#include <functional>

#include "platform/component.h"

class FreezeEffectBeh : public Component {
  RS_REFLECT(FreezeEffectBeh, Component)

 public:
  // A negative duration never runs out; a new freeze never shortens a running one.
  void Init(float duration, std::function<void()> callback);
  void Update() override;
  float TimeLeft() const { return _timeLeft; }

 private:
  float _timeLeft = 0;
  std::function<void()> _callback;
};
