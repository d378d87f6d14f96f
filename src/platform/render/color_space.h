#pragma once
// Colours are authored as they look on screen (sRGB); light adds up in linear light. These are the
// sRGB transfer curve and its inverse, exactly as the lit shader applies them (shaders.h).
#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace ColorSpace {
inline float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
inline float ToScreen(float c) {
  if (c <= 0.0031308f) return std::max(c, 0.0f) * 12.92f;
  return c >= 1.0f ? 1.0f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}
inline Vector3 ToLinear(const Color& c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }
}  // namespace ColorSpace
