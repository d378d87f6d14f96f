#pragma once
// Frame stage 5: the animation controllers of the live scene pose their bones, and pose stages (the
// ragdolls) get a word before and after, to put back the animated pose and to blend physics over it.
#include <vector>

#include "platform/engine.h"

class Animator;

class PoseStage {
 public:
  virtual ~PoseStage() = default;
  virtual void BeforeAnimation() = 0;
  virtual void AfterAnimation() = 0;
};

class AnimationSystem final : public EngineModule {
 public:
  static AnimationSystem& Get() { return Engine::Current().Service<AnimationSystem>(); }

  ModuleSlot Slot() const override { return ModuleSlot::Animation; }
  // Controllers of objects that the engine pause holds keep their pose: they are posed with no time.
  void Animate(float dt) override;

  void Add(Animator* animator);
  void Remove(Animator* animator);
  void Add(PoseStage* stage);
  void Remove(PoseStage* stage);

 private:
  std::vector<Animator*> _animators;
  std::vector<PoseStage*> _stages;
};
