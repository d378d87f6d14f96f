#include "platform/animation/animation_system.h"

#include <algorithm>
#include <functional>

#include "platform/animation/animator.h"
#include "platform/scene_object.h"

void AnimationSystem::Order() {
  if (!_orderStale) return;
  _orderStale = false;
  // Each stage's controller by its place in the list of controllers.
  const auto byAddress = [](const std::pair<const Animator*, std::size_t>& x, const Animator* a) {
    return std::less<const Animator*>()(x.first, a);
  };
  _byAddress.clear();
  for (std::size_t i = 0; i < _animators.size(); ++i) _byAddress.emplace_back(_animators[i], i);
  std::sort(_byAddress.begin(), _byAddress.end(), [&](const auto& x, const auto& y) { return byAddress(x, y.first); });
  _stageOwner.assign(_stages.size(), NONE);
  _posings.assign(_animators.size(), Posing{});
  for (std::size_t s = 0; s < _stages.size(); ++s) {
    const Animator* a = _stages[s]->PosedAnimator();
    const auto it = std::lower_bound(_byAddress.begin(), _byAddress.end(), a, byAddress);
    if (!a || it == _byAddress.end() || it->first != a) continue;
    _stageOwner[s] = it->second;
    ++_posings[it->second].endStage;
  }
  // The stages grouped by controller, each group in the order its stages came.
  std::size_t next = 0;
  for (std::size_t i = 0; i < _animators.size(); ++i) {
    Posing& p = _posings[i];
    p.animator = _animators[i];
    p.firstStage = next;
    next += p.endStage;
    p.endStage = p.firstStage;
  }
  _ownStages.assign(next, nullptr);
  _otherStages.clear();
  for (std::size_t s = 0; s < _stages.size(); ++s) {
    if (_stageOwner[s] == NONE) _otherStages.push_back(_stages[s]);
    else _ownStages[_posings[_stageOwner[s]].endStage++] = _stages[s];
  }
}

void AnimationSystem::Animate(float dt) {
  Order();
  _animating = true;
  const Engine& engine = _engine;
  // A null entry was removed by a hook of this frame.
  for (PoseStage* s : _otherStages)
    if (s) s->BeforeAnimation();
  for (const Posing& p : _posings) {
    for (std::size_t i = p.firstStage; i < p.endStage; ++i)
      if (PoseStage* s = _ownStages[i]) s->BeforeAnimation();
    // One destroyed in this frame is gone before the frame is drawn: nothing would show its pose.
    if (Animator* a = p.animator; a && a->IsAlive()) a->Evaluate(engine.Processes(*a) ? dt : 0.0f);
    for (std::size_t i = p.firstStage; i < p.endStage; ++i)
      if (PoseStage* s = _ownStages[i]) s->AfterAnimation();
  }
  for (PoseStage* s : _otherStages)
    if (s) s->AfterAnimation();
  _animating = false;
}

namespace {
// Each is added once; a crowd leaving in the order it came finds each one near the front.
template <class T>
void RemoveOnce(std::vector<T*>& list, T* item) {
  if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
}
}  // namespace

void AnimationSystem::Add(Animator* animator) {
  _animators.push_back(animator);
  _orderStale = true;
}
void AnimationSystem::Remove(Animator* animator) {
  RemoveOnce(_animators, animator);
  _orderStale = true;
  if (_animating)
    for (Posing& p : _posings)
      if (p.animator == animator) p.animator = nullptr;
}
void AnimationSystem::Add(PoseStage* stage) {
  _stages.push_back(stage);
  _orderStale = true;
}
void AnimationSystem::Remove(PoseStage* stage) {
  RemoveOnce(_stages, stage);
  _orderStale = true;
  if (_animating)
    for (auto* list : {&_ownStages, &_otherStages}) std::replace(list->begin(), list->end(), stage, static_cast<PoseStage*>(nullptr));
}
