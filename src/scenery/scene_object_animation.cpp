/*
 * Ties scenery animation to activation: the base's Awake adds a callback to the SceneObjectBeh
 * beside it, which calls the virtual PlayAnimation to fire the listed triggers.
 */
#include "scenery/scene_object_animation.h"

#include "scenery/scene_object_beh.h"

void SceneObjectAnimationBeh::Awake() {
  SceneObjectBeh* beh = GetComponent<SceneObjectBeh>();
  if (!beh) return;
  Handle<SceneObjectAnimationBeh> self(this);
  beh->OnActivated.push_back([self] {
    if (SceneObjectAnimationBeh* a = self.Get()) a->PlayAnimation();
  });
}

void SceneObjectAnimation::PlayAnimations(const std::vector<ObjectAnimationState>& states) {
  for (const ObjectAnimationState& s : states)
    if (Animator* a = s.Controller.Get()) a->SetTrigger(s.TriggerName);
}
