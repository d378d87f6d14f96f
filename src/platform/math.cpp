/*
 * Rotation and vector helpers built on glm, with angles in degrees. They handle the inputs for
 * which the plain formulas break down, such as zero-length vectors.
 */
#include "platform/math.h"

namespace Math {

Vector3 EulerAngles(const Quaternion& q) {
  // Inverse of Euler(): rotation = Y * X * Z.
  const Matrix4 m = glm::mat4_cast(q);
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y, z;
  // Near 90 degrees of pitch, y and z turn about the same axis and cannot be told apart, so y
  // takes the whole turn and z is 0.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  // asin and atan2 give negative angles too: -90 becomes 270.
  auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
  return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = Normalized(forward);
  if (glm::length(f) < 0.5f) return Identity();
  Vector3 u = Normalized(up);
  if (glm::length(u) < 0.5f || std::abs(glm::dot(f, u)) > 0.9999f) {
    u = std::abs(f.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
    if (std::abs(glm::dot(f, u)) > 0.9999f) u = Vector3(1, 0, 0);
  }
  const Vector3 r = Normalized(glm::cross(u, f));
  const Vector3 realUp = glm::cross(f, r);
  glm::mat3 basis(r, realUp, f);
  return glm::normalize(glm::quat_cast(basis));
}

float Angle(const Vector3& a, const Vector3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return 0;
  // Rounding can push the ratio just past 1, where acos would return NaN.
  return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * Rad2Deg;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDelta || dist < 1e-6f) return target;
  return current + d / dist * maxDelta;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  // q and -q are the same rotation, hence the absolute value. With 90 degrees between the two and
  // maxDegrees 30, slerp covers a third of the way.
  const float dot = std::min(std::abs(glm::dot(from, to)), 1.0f);
  const float angle = 2.0f * std::acos(dot) * Rad2Deg;
  if (angle < 1e-4f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace Math
