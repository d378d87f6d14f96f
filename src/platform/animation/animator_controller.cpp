#include "platform/animation/animator_controller.h"

#include <cmath>

RS_REGISTER(AnimatorController)

namespace {
// The two keys around `time` and the blend between them.
template <class F>
auto Sample(const std::vector<AnimationKey>& keys, float time, F&& blend) {
  if (keys.size() == 1 || time <= keys.front().time) return blend(keys.front().value, keys.front().value, 0.0f);
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (time < keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      return blend(keys[i - 1].value, keys[i].value, span > 0 ? (time - keys[i - 1].time) / span : 1.0f);
    }
  return blend(keys.back().value, keys.back().value, 0.0f);
}
}  // namespace

Vector3 AnimationCurve::SamplePosition(float time) const {
  if (keys.empty()) return Vector3(0);
  return Sample(keys, time, [](const Vector3& a, const Vector3& b, float t) { return Math::Lerp(a, b, t); });
}

Quaternion AnimationCurve::SampleRotation(float time) const {
  if (keys.empty()) return Quaternion(1, 0, 0, 0);
  return Sample(keys, time, [](const Vector3& a, const Vector3& b, float t) {
    return Math::Slerp(Math::Euler(a), Math::Euler(b), t);
  });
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
