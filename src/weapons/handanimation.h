#pragma once
// Drives the "animationIndex" parameter of a hands model from an authored index.
#include "platform/animation/animator.h"
#include "platform/component.h"

class Handanimation : public Component {
  RS_REFLECT(Handanimation, Component)

 public:
  static constexpr int MAX_INDEX = 14;

  Handle<Animator> anim;
  int animationindex = 0;

  int AnimationIndex() const;
  void Update() override;

  static void Reflect(TypeBuilder<Handanimation>& t) {
    t.Field("anim", &Handanimation::anim).Field("animationindex", &Handanimation::animationindex);
  }
};
