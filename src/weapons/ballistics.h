#pragma once
// The ballistic launch to a point at horizontal distance d and height -h relative to the launch
// point, under gravity g pulling down: the least speed that reaches it and the elevation of the
// flatter arc. Needs g != 0 and a target off the launch point.
namespace Ballistics {
struct Solution {
  float minSpeed;      // least launch speed that reaches the target
  float speed;         // the speed asked for, raised to minSpeed when below it
  float discriminant;  // of the flight-time equation, 0 when it came out negative
  float flightTime;
  float cosAngle;
  float angle;  // radians above the horizontal, always the arc's elevation (no sign rule)
};
Solution Solve(float speed, float g, float h, float d);
}  // namespace Ballistics
