#pragma once
// A scenery animation that moves, turns, scales and shows or hides objects itself, interpolating
// each listed object from where it is to a target pose; targets may be relative to the pose the
// object had when the level was created.
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/scene_object.h"
#include "scenery/scene_object_animation.h"

class SceneObjectAnimationScript : public SceneObjectAnimationBeh {
  RS_REFLECT(SceneObjectAnimationScript, SceneObjectAnimationBeh)

 public:
  struct ObjectAnimationState {
    RS_RECORD(ObjectAnimationState)
    Handle<SceneObject> TargetObject;
    Vector3 LocalPosition{0};
    Quaternion LocalRotation{1, 0, 0, 0};
    Vector3 LocalScale{1};
    bool ActiveSelf = true;
    float Duration = 0;
    bool IsRelative = false;
    static void Reflect(TypeBuilder<ObjectAnimationState>& t) {
      t.Field("TargetObject", &ObjectAnimationState::TargetObject).Field("LocalPosition", &ObjectAnimationState::LocalPosition);
      t.Field("LocalRotation", &ObjectAnimationState::LocalRotation).Field("LocalScale", &ObjectAnimationState::LocalScale);
      t.Field("ActiveSelf", &ObjectAnimationState::ActiveSelf).Field("Duration", &ObjectAnimationState::Duration);
      t.Field("IsRelative", &ObjectAnimationState::IsRelative);
    }
  };
  struct ActiveAnimationInfo {
    // Takes the frame time; true while the interpolation still runs.
    std::function<bool(float)> Action;
  };

  void Awake() override;
  void Update() override;

  void PlayAnimation() override { PlayAnimations(_animatedStates); }
  void PlayAnimations(const std::vector<ObjectAnimationState>& states);
  static ObjectAnimationState GetCurrentState(SceneObject& object);
  void SaveInitialStates();
  void PlayAnimation(const ObjectAnimationState& current, const ObjectAnimationState& target);
  std::function<bool(float)> Animate(const ObjectAnimationState& current, const ObjectAnimationState& target);
  void ChangeStateInstantly(const ObjectAnimationState& state);

  static void Reflect(TypeBuilder<SceneObjectAnimationScript>& t) {
    t.Field("_animatedStates", &SceneObjectAnimationScript::_animatedStates);
  }

 private:
  struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  // The record's pose, made absolute against the saved initial pose when it is relative.
  Pose FinalPose(const ObjectAnimationState& state) const;

  std::vector<ObjectAnimationState> _animatedStates;
  std::unordered_map<ObjectId, ObjectAnimationState, ObjectIdHash> _initialStates;
  std::vector<ActiveAnimationInfo> _activeAnimations;
};
