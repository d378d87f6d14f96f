#pragma once
// The character's animation, as the game uses it: freezing, hit triggers and the walking flag.
#include <string>

#include "platform/component.h"

class Animator;

class AnimationHandler : public Component {
  RS_REFLECT(AnimationHandler, Component)

 public:
  void Awake() override;
  void Freeze();
  void UnFreeze();
  void SetTrigger(const std::string& name);
  void SetBool(int id, bool value);
  Animator* GetAnimator() const;

 private:
  Handle<Animator> _animator;
};
