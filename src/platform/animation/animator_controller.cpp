#include "platform/animation/animator_controller.h"

#include <cmath>

RS_REGISTER(AnimatorController)

namespace {
// The two keys around `time` and the blend between them, of the values `value(i)` of key i.
template <class V, class F>
auto Sample(const std::vector<AnimationKey>& keys, float time, V&& value, F&& blend) {
  if (keys.size() == 1 || time <= keys.front().time) return blend(value(0), value(0), 0.0f);
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (time < keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      return blend(value(i - 1), value(i), span > 0 ? (time - keys[i - 1].time) / span : 1.0f);
    }
  return blend(value(keys.size() - 1), value(keys.size() - 1), 0.0f);
}
}  // namespace

Vector3 AnimationCurve::SamplePosition(float time) const {
  if (keys.empty()) return Vector3(0);
  return Sample(
      keys, time, [this](std::size_t i) { return keys[i].value; },
      [](const Vector3& a, const Vector3& b, float t) { return Math::Lerp(a, b, t); });
}

Quaternion AnimationCurve::SampleRotation(float time) const {
  if (keys.empty()) return Quaternion(1, 0, 0, 0);
  if (_keyRotations.size() != keys.size()) {
    _keyRotations.clear();
    for (const AnimationKey& k : keys) _keyRotations.push_back(Math::Euler(k.value));
  }
  return Sample(
      keys, time, [this](std::size_t i) { return _keyRotations[i]; },
      [](const Quaternion& a, const Quaternion& b, float t) { return Math::Slerp(a, b, t); });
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
