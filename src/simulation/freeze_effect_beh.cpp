/*
 * Counts a freeze down by frame time, then removes itself and calls back once.
 */
#include "simulation/freeze_effect_beh.h"

#include <limits>

#include "platform/engine.h"
#include "platform/time.h"

void FreezeEffectBeh::Init(float duration, std::function<void()> callback) {
  _timeLeft = duration < 0 ? std::numeric_limits<float>::max() : std::max(_timeLeft, duration);
  _callback = std::move(callback);
}

void FreezeEffectBeh::Update() {
  _timeLeft -= Time::DeltaTime(GetEngine());
  if (_timeLeft > 0) return;
  // Moved to a local first, so the call after Destroy does not depend on this component's members.
  std::function<void()> callback = std::move(_callback);
  _callback = nullptr;
  Destroy(this);
  if (callback) callback();
}
