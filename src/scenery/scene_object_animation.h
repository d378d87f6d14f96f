#pragma once
// Scenery animations played when the SceneObjectBeh on the same object is activated: triggers on
// animation controllers the scene already has.
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/component.h"

class SceneObjectAnimationBeh : public Component {
  RS_REFLECT(SceneObjectAnimationBeh, Component)

 public:
  // Joins the activation notice of a SceneObjectBeh on the same object.
  void Awake() override;
  virtual void PlayAnimation() {}
};

class SceneObjectAnimation : public SceneObjectAnimationBeh {
  RS_REFLECT(SceneObjectAnimation, SceneObjectAnimationBeh)

 public:
  struct ObjectAnimationState {
    RS_RECORD(ObjectAnimationState)
    Handle<Animator> Controller;
    std::string TriggerName;
    static void Reflect(TypeBuilder<ObjectAnimationState>& t) {
      t.Field("Controller", &ObjectAnimationState::Controller).Field("TriggerName", &ObjectAnimationState::TriggerName);
    }
  };

  void PlayAnimation() override { PlayAnimations(_animatedStates); }
  void PlayAnimations(const std::vector<ObjectAnimationState>& states);

  static void Reflect(TypeBuilder<SceneObjectAnimation>& t) {
    t.Field("_animatedStates", &SceneObjectAnimation::_animatedStates);
  }

 private:
  std::vector<ObjectAnimationState> _animatedStates;
};
