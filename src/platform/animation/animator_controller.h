#pragma once
// An animation controller as authored content: parameters, keyframed clips of bone poses, and layers
// of states with transitions (conditions on parameters, exit times and cross-fades).
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/math.h"

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
RS_ENUM_NAMES(AnimatorParameterType, {"Float", AnimatorParameterType::Float}, {"Int", AnimatorParameterType::Int},
              {"Bool", AnimatorParameterType::Bool}, {"Trigger", AnimatorParameterType::Trigger})

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
RS_ENUM_NAMES(AnimatorConditionMode, {"If", AnimatorConditionMode::If}, {"IfNot", AnimatorConditionMode::IfNot},
              {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
              {"Equals", AnimatorConditionMode::Equals}, {"NotEqual", AnimatorConditionMode::NotEqual})

enum class AnimatedProperty { Position, Rotation };
RS_ENUM_NAMES(AnimatedProperty, {"position", AnimatedProperty::Position}, {"rotation", AnimatedProperty::Rotation})

struct AnimatorParameter {
  RS_RECORD(AnimatorParameter)
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  // bools and triggers: non-zero is set
  static void Reflect(TypeBuilder<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name).Field("type", &AnimatorParameter::type);
    t.Field("default", &AnimatorParameter::defaultValue);
  }
};

struct AnimationKey {
  RS_RECORD(AnimationKey)
  float time = 0;
  Vector3 value{0};  // a local position, or local Euler angles in degrees
  static void Reflect(TypeBuilder<AnimationKey>& t) { t.Field("time", &AnimationKey::time).Field("value", &AnimationKey::value); }
};

struct AnimationCurve {
  RS_RECORD(AnimationCurve)
  std::string path;  // the bone below the animated object, "" for the object itself
  AnimatedProperty property = AnimatedProperty::Rotation;
  std::vector<AnimationKey> keys;  // by time
  static void Reflect(TypeBuilder<AnimationCurve>& t) {
    t.Field("path", &AnimationCurve::path).Field("property", &AnimationCurve::property).Field("keys", &AnimationCurve::keys);
  }
  Vector3 SamplePosition(float time) const;
  Quaternion SampleRotation(float time) const;

 private:
  // The keys' rotations as quaternions, made at the first sample (content does not change keys
  // after loading): a sample then costs one blend, not two conversions from Euler angles. A sample
  // on a key itself (before the first, after the last, or of a one-key curve) is the blend of that
  // key with itself, made here once as well. So is what a blend toward the next key needs of the
  // two keys alone: the next key on this key's side of the sphere, the angle between them and its
  // sine (zero when the two are so close that the blend is linear).
  struct KeyRotation {
    Quaternion rotation;
    Quaternion alone;
    Quaternion next;
    float angle = 0;
    float sinAngle = 0;
  };
  mutable std::vector<KeyRotation> _keyRotations;
};

struct AnimationClip {
  RS_RECORD(AnimationClip)
  std::string name;
  float length = 1;
  bool loop = true;
  std::vector<AnimationCurve> curves;
  static void Reflect(TypeBuilder<AnimationClip>& t) {
    t.Field("name", &AnimationClip::name).Field("length", &AnimationClip::length).Field("loop", &AnimationClip::loop);
    t.Field("curves", &AnimationClip::curves);
  }
  // Seconds in the state to seconds in the clip (wrapped or held at the end).
  float ClipTime(float stateTime) const;
};

struct AnimatorCondition {
  RS_RECORD(AnimatorCondition)
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
  static void Reflect(TypeBuilder<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter).Field("mode", &AnimatorCondition::mode);
    t.Field("threshold", &AnimatorCondition::threshold);
  }
};

struct AnimatorTransition {
  RS_RECORD(AnimatorTransition)
  std::string from;  // a state name, or "Any"
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;   // in clip lengths
  float duration = 0.1f;  // cross-fade, seconds
  static void Reflect(TypeBuilder<AnimatorTransition>& t) {
    t.Field("from", &AnimatorTransition::from).Field("to", &AnimatorTransition::to);
    t.Field("conditions", &AnimatorTransition::conditions).Field("hasExitTime", &AnimatorTransition::hasExitTime);
    t.Field("exitTime", &AnimatorTransition::exitTime).Field("duration", &AnimatorTransition::duration);
  }
};

struct AnimatorState {
  RS_RECORD(AnimatorState)
  std::string name;
  std::string clip;  // empty: the state holds the pose
  float speed = 1;
  static void Reflect(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name).Field("clip", &AnimatorState::clip).Field("speed", &AnimatorState::speed);
  }
};

// Later layers override the bones they animate, by their weight.
struct AnimatorLayer {
  RS_RECORD(AnimatorLayer)
  std::string name;
  float weight = 1;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  static void Reflect(TypeBuilder<AnimatorLayer>& t) {
    t.Field("name", &AnimatorLayer::name).Field("weight", &AnimatorLayer::weight);
    t.Field("defaultState", &AnimatorLayer::defaultState).Field("states", &AnimatorLayer::states);
    t.Field("transitions", &AnimatorLayer::transitions);
  }
  int StateIndex(std::string_view stateName) const;
};

class AnimatorController : public Asset {
  RS_REFLECT(AnimatorController, Asset)

 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorLayer> layers;

  const AnimationClip* FindClip(std::string_view clipName) const;

  static void Reflect(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters).Field("clips", &AnimatorController::clips);
    t.Field("layers", &AnimatorController::layers);
  }
};
