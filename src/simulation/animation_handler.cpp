/*
 * Passes animation commands to the Animator looked up once in Awake; before that, or when there is
 * none, they do nothing.
 */
#include "simulation/animation_handler.h"

#include "platform/animation/animator.h"
#include "platform/scene_object.h"

void AnimationHandler::Awake() { _animator = GetSceneObject().GetComponentInChildren<Animator>(true); }

Animator* AnimationHandler::GetAnimator() const { return _animator.Get(); }

void AnimationHandler::Freeze() {
  if (Animator* a = _animator.Get()) a->speed = 0;
}

void AnimationHandler::UnFreeze() {
  // Returns to speed 1, whatever the speed was before Freeze.
  if (Animator* a = _animator.Get()) a->speed = 1;
}

void AnimationHandler::SetTrigger(const std::string& name) {
  if (Animator* a = _animator.Get()) a->SetTrigger(name);
}

void AnimationHandler::SetBool(int id, bool value) {
  if (Animator* a = _animator.Get()) a->SetBool(id, value);
}
