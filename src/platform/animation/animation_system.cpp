#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/scene_object.h"

void AnimationSystem::Animate(float dt) {
  // Index loops: a hook may add or remove entries.
  for (std::size_t i = 0; i < _stages.size(); ++i) _stages[i]->BeforeAnimation();
  const Engine& engine = Engine::Current();
  for (std::size_t i = 0; i < _animators.size(); ++i) {
    // One destroyed in this frame is gone before the frame is drawn: nothing would show its pose.
    if (Animator* a = _animators[i]; a->IsAlive()) a->Evaluate(engine.Processes(*a) ? dt : 0.0f);
  }
  for (std::size_t i = 0; i < _stages.size(); ++i) _stages[i]->AfterAnimation();
}

namespace {
// Each is added once; a crowd leaving in the order it came finds each one near the front.
template <class T>
void RemoveOnce(std::vector<T*>& list, T* item) {
  if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
}
}  // namespace

void AnimationSystem::Add(Animator* animator) { _animators.push_back(animator); }
void AnimationSystem::Remove(Animator* animator) { RemoveOnce(_animators, animator); }
void AnimationSystem::Add(PoseStage* stage) { _stages.push_back(stage); }
void AnimationSystem::Remove(PoseStage* stage) { RemoveOnce(_stages, stage); }
