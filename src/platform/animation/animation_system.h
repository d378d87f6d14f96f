#pragma once
// Frame stage 5: the animation controllers of the live scene pose their bones, and pose stages (the
// ragdolls) get a word before and after, to put back the animated pose and to blend physics over it.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/engine.h"

class Animator;

class PoseStage {
 public:
  virtual ~PoseStage() = default;
  virtual void BeforeAnimation() = 0;
  virtual void AfterAnimation() = 0;
  // The controller whose pose this stage works on, if it works on one controller's pose only: its
  // word before and after comes right around that controller's posing.
  virtual const Animator* PosedAnimator() const { return nullptr; }
};

class AnimationSystem final : public EngineModule {
 public:
  explicit AnimationSystem(const Engine& engine) : _engine(engine) {}
  static AnimationSystem& Of(Engine& engine) { return engine.Service<AnimationSystem>(); }

  ModuleSlot Slot() const override { return ModuleSlot::Animation; }
  // Controllers of objects that the engine pause holds keep their pose: they are posed with no time.
  void Animate(float dt) override;

  void Add(Animator* animator);
  void Remove(Animator* animator);
  void Add(PoseStage* stage);
  void Remove(PoseStage* stage);

 private:
  void Order();

  std::vector<Animator*> _animators;
  std::vector<PoseStage*> _stages;
  // A crowd's characters are more than the cache holds: each is posed with its own stages around
  // it while its bones are still at hand, rather than in three passes over the whole crowd. Stages
  // of no controller of the list come before and after everything else.
  struct Posing {
    Animator* animator = nullptr;
    std::size_t firstStage = 0, endStage = 0;  // its stages in _ownStages
  };
  const Engine& _engine;
  std::vector<Posing> _posings;
  std::vector<PoseStage*> _ownStages, _otherStages;
  static constexpr std::size_t NONE = ~std::size_t{0};
  std::vector<std::pair<const Animator*, std::size_t>> _byAddress;  // for Order, kept for its room
  std::vector<std::size_t> _stageOwner;
  bool _orderStale = true;
  // While the frame's animation runs, what a hook adds starts in the next frame, and what it
  // removes is passed by for the rest of this one.
  bool _animating = false;
};
