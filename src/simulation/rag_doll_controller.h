#pragma once
// The game's layer over a character's active ragdoll: dormant until the battle, thrown down on a hit,
// and, for a survivor, brought back under the body and blended back to animation.
#include <functional>
#include <vector>

#include "core/timers.h"
#include "platform/component.h"
#include "platform/scene_object.h"

class ActiveRagdoll;
class RigidBody;
class Transform;

class RagDollController : public Component {
  RS_REFLECT(RagDollController, Component)

 public:
  void Awake() override;
  void OnDestroy() override;

  void StartBattle();
  void ActivateRagDoll(std::function<void()> standUpCallback, std::function<void()> doneCallback);
  void SwitchToRagDoll(std::function<void()> doneCallback);
  void StopAllBodies();
  void LayDownComplete();
  void ActivateAnimator();

  ActiveRagdoll* Ragdoll() const;
  bool HasPendingRoutine() const { return static_cast<bool>(_activeCoroutine); }

 private:
  void StopPending();

  Handle<ActiveRagdoll> _activeRagdoll;
  Handle<SceneObject> _hips;
  std::function<void()> _standUpCallback;
  CoroutineHandle _activeCoroutine;
  std::vector<Handle<RigidBody>> _rigidbodies;
  float _layDownTime = 0;
};
