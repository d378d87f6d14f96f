#pragma once
// A 2D affine map (rotation, scale, shear and translation): how an element's own frame lies on the
// screen. Columns x and y are the images of the unit axes, t the image of the origin.
#include <cmath>

#include "platform/math.h"

struct Affine2 {
  Vector2 x{1, 0};
  Vector2 y{0, 1};
  Vector2 t{0, 0};

  static Affine2 Scale(float s) { return {{s, 0}, {0, s}, {0, 0}}; }
  static Affine2 Make(Vector2 translate, float radians, Vector2 scale) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {Vector2(c, s) * scale.x, Vector2(-s, c) * scale.y, translate};
  }

  Vector2 Apply(Vector2 p) const { return t + x * p.x + y * p.y; }
  Affine2 operator*(const Affine2& o) const { return {x * o.x.x + y * o.x.y, x * o.y.x + y * o.y.y, Apply(o.t)}; }
  // The point of this frame that lands on `p`; false when the map is flat (a zero scale).
  bool Unapply(Vector2 p, Vector2& out) const {
    const float det = x.x * y.y - y.x * x.y;
    if (std::abs(det) < 1e-12f) return false;
    const Vector2 d = p - t;
    out = Vector2((d.x * y.y - d.y * y.x) / det, (x.x * d.y - x.y * d.x) / det);
    return true;
  }
  // How many screen pixels one unit of this frame covers (the larger axis).
  float UnitLength() const { return std::max(glm::length(x), glm::length(y)); }
};
