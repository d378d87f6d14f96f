#include "platform/animation/animator_controller.h"

#include <cmath>

namespace {
// The two keys around `time` and how far it is from the first to the second; the same key twice
// before the first key, after the last, or on a curve of one key.
struct KeySpan {
  std::size_t from = 0, to = 0;
  float t = 0;
};

KeySpan Around(const std::vector<AnimationKey>& keys, float time) {
  if (keys.size() == 1 || time <= keys.front().time) return {};
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (time < keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      return {i - 1, i, span > 0 ? (time - keys[i - 1].time) / span : 1.0f};
    }
  return {keys.size() - 1, keys.size() - 1, 0};
}
}  // namespace

Vector3 AnimationCurve::SamplePosition(float time) const {
  if (keys.empty()) return Vector3(0);
  const KeySpan k = Around(keys, time);
  return Math::Lerp(keys[k.from].value, keys[k.to].value, k.t);
}

Quaternion AnimationCurve::SampleRotation(float time) const {
  if (keys.empty()) return Quaternion(1, 0, 0, 0);
  if (_keyRotations.size() != keys.size()) {
    _keyRotations.clear();
    for (const AnimationKey& k : keys) {
      const Quaternion q = Math::Euler(k.value);
      _keyRotations.push_back({q, Math::Slerp(q, q, 0), q});
    }
    // The spherical blend's own steps that depend on the two keys alone, as Math::Slerp takes them.
    for (std::size_t i = 0; i + 1 < _keyRotations.size(); ++i) {
      KeyRotation& k = _keyRotations[i];
      k.next = _keyRotations[i + 1].rotation;
      float cosTheta = glm::dot(k.rotation, k.next);
      if (cosTheta < 0) {
        k.next = -k.next;
        cosTheta = -cosTheta;
      }
      if (cosTheta <= 1 - glm::epsilon<float>()) {
        k.angle = std::acos(cosTheta);
        k.sinAngle = std::sin(k.angle);
      }
    }
  }
  const KeySpan k = Around(keys, time);
  const KeyRotation& from = _keyRotations[k.from];
  if (k.from == k.to) return from.alone;
  if (from.sinAngle == 0) return Math::Slerp(from.rotation, _keyRotations[k.to].rotation, k.t);
  const float a = Math::Clamp01(k.t);
  return (std::sin((1 - a) * from.angle) * from.rotation + std::sin(a * from.angle) * from.next) / from.sinAngle;
}

float AnimationClip::ClipTime(float stateTime) const {
  if (length <= 0) return 0;
  if (loop) return std::fmod(std::max(stateTime, 0.0f), length);
  return std::clamp(stateTime, 0.0f, length);
}

int AnimatorLayer::StateIndex(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
  for (const AnimationClip& c : clips)
    if (c.name == clipName) return &c;
  return nullptr;
}
