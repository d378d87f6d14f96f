/*
 * Divides the time since the previous call into equal steps.
 */
#include "platform/frame_pacer.h"

#include <algorithm>
#include <cmath>

FramePacer::Steps FramePacer::Next(double now) {
  const double elapsed = _last < 0 ? 0 : now - _last;
  _last = now;
  if (elapsed <= 0) return {1, 1.0f / 60};
  const double kept = std::min(elapsed, MAX_STEP * MAX_STEPS);
  // Without the 1e-9, rounding noise could turn 0.1 s into three steps.
  const int count = std::clamp(int(std::ceil(kept / MAX_STEP - 1e-9)), 1, MAX_STEPS);
  return {count, float(kept / count)};
}
