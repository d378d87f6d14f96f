#include "weapons/ballistics.h"

#include <algorithm>
#include <cmath>

namespace Ballistics {
bool HasArc(float g, float h, float d) { return g > 0 && (d != 0 || h != 0); }

Solution Solve(float speed, float g, float h, float d) {
  Solution s{};
  const float range2 = d * d + h * h;
  s.minSpeed = std::sqrt(g * (std::sqrt(range2) - h));
  s.speed = std::max(speed, s.minSpeed);
  // (g²/4)·T⁴ + b·T² + (d² + h²) = 0; the smaller root of T² is the flatter arc.
  const float a = g * g * 0.25f;
  const float b = -h * g - s.speed * s.speed;
  s.discriminant = std::max(0.0f, b * b - 4 * a * range2);
  // The smaller root written as 2c / (-b + sqrt(D)): the same value, without the cancellation that
  // (-b - sqrt(D)) / 2a suffers at high speeds in single precision.
  s.flightTime = std::sqrt(2 * range2 / (-b + std::sqrt(s.discriminant)));
  s.cosAngle = d / (s.speed * s.flightTime);
  // Rounding at the least speed can put the cosine a hair above 1.
  s.angle = std::acos(std::clamp(s.cosAngle, -1.0f, 1.0f));
  return s;
}

float Elevation(float speed, float g, float h, float d) {
  const Solution s = Solve(speed, g, h, d);
  const float t = s.flightTime;
  if (t <= 0) return 0;
  // Coming down by h in the flight time t: the vertical speed at launch is (g t²/2 - h) / t.
  return std::atan2((0.5f * g * t * t - h) / t, d / t);
}
}  // namespace Ballistics
