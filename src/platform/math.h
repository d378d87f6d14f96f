#pragma once
// The math types the game uses. The world is left-handed with Y up and Z forward, as the game's
// authored content assumes; angles in content and in the game's API are degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Linear RGBA with components in 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
  }
  bool operator==(const Color&) const = default;
};

struct Ray {
  Vector3 origin{0};
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

namespace Math {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

inline const Vector3 Forward{0, 0, 1};
inline const Vector3 Up{0, 1, 0};
inline const Vector3 Right{1, 0, 0};

inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// Euler angles in degrees, applied Z, then X, then Y.
inline Quaternion Euler(const Vector3& degrees) {
  const Quaternion qx = glm::angleAxis(degrees.x * Deg2Rad, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(degrees.y * Deg2Rad, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(degrees.z * Deg2Rad, Vector3(0, 0, 1));
  return qy * qx * qz;
}

Vector3 EulerAngles(const Quaternion& q);

inline Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

// Rotation whose forward (+Z) points along `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity, a forward parallel to `up` picks another up.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }
inline float Magnitude(const Vector3& v) { return glm::length(v); }
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline Vector3 Normalized(const Vector3& v) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : Vector3(0);
}
// Unsigned angle between two directions, in degrees.
float Angle(const Vector3& a, const Vector3& b);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
}  // namespace Math
