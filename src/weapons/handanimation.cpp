/*
 * Each update sends the authored index to the animator, clamped to 0 through 14.
 */
#include "weapons/handanimation.h"

#include <algorithm>

int Handanimation::AnimationIndex() const { return std::clamp(animationindex, 0, MAX_INDEX); }

void Handanimation::Update() {
  if (Animator* a = anim.Get()) a->SetInteger("animationIndex", AnimationIndex());
}
