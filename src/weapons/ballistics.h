#pragma once
// The ballistic launch to a point at horizontal distance d and height -h relative to the launch
// point, under gravity g pulling down: the least speed that reaches it and the elevation of the
// flatter arc. Needs gravity pulling down and a target off the launch point (see HasArc).
namespace Ballistics {
// Without gravity pulling down (none, or upwards) or with the target on the launch point there is
// no arc to solve: the least speed would be NaN or the angle undefined. Callers aim straight then.
bool HasArc(float g, float h, float d);

struct Solution {
  float minSpeed;      // least launch speed that reaches the target
  float speed;         // the speed asked for, raised to minSpeed when below it
  float discriminant;  // of the flight-time equation, 0 when it came out negative
  float flightTime;
  float cosAngle;
  float angle;  // radians above the horizontal, always the arc's elevation (no sign rule)
};
Solution Solve(float speed, float g, float h, float d);
// The signed elevation, in radians above the horizontal, of the flatter arc at that speed (raised
// to the least one when below it): negative when the arc starts downward to a lower target.
float Elevation(float speed, float g, float h, float d);
}  // namespace Ballistics
