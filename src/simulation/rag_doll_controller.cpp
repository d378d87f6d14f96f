/*
 * Takes a character through a knock-down. ActivateRagDoll gives the body over to the ragdoll and
 * starts the lying timer; when that ends, LayDownComplete moves the root to the fallen hips and
 * blends back to animation, after which the stand-up callback runs. One coroutine handle serves
 * both the timer and the blend, so a new fall replaces whichever is pending.
 */
#include "simulation/rag_doll_controller.h"

#include "progression/game_data_manager.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"

void RagDollController::Awake() {
  _activeRagdoll = GetSceneObject().GetComponentInChildren<ActiveRagdoll>(true);
  if (ActiveRagdoll* r = _activeRagdoll.Get()) {
    if (RigidBody* hips = r->GetSceneObject().GetComponentInChildren<RigidBody>(true)) _hips = &hips->GetSceneObject();
    r->SetMode(RagdollMode::Disabled);
    r->SetMappingWeight(0);
  }
  for (RigidBody* b : GetSceneObject().GetComponentsInChildren<RigidBody>()) _rigidbodies.emplace_back(b);
}

ActiveRagdoll* RagDollController::Ragdoll() const { return _activeRagdoll.Get(); }

void RagDollController::OnDestroy() { StopPending(); }

void RagDollController::StopPending() {
  if (_activeCoroutine) Coroutines::StopCoroutineRemotely(GetEngine(), _activeCoroutine);
  _activeCoroutine = {};
}

void RagDollController::StartBattle() {
  if (ActiveRagdoll* r = _activeRagdoll.Get()) r->SetMode(RagdollMode::Active);
}

void RagDollController::ActivateRagDoll(std::function<void()> standUpCallback, std::function<void()> doneCallback) {
  StartBattle();
  if (ActiveRagdoll* r = _activeRagdoll.Get()) r->SetMappingWeight(1);
  // Stored before SwitchToRagDoll, which starts the timer only if there is a callback; without one
  // the character stays down.
  _standUpCallback = std::move(standUpCallback);
  _layDownTime = GameDataManager::Instance(GetEngine())->EnemyFallDownTime;
  SwitchToRagDoll(std::move(doneCallback));
}

void RagDollController::SwitchToRagDoll(std::function<void()> doneCallback) {
  if (ActiveRagdoll* r = _activeRagdoll.Get()) r->SetState(RagdollState::Dead);
  // A blend still running would go on changing the weights of a body that has just fallen again.
  StopPending();
  if (_standUpCallback) {
    Handle<RagDollController> self(this);
    _activeCoroutine = Coroutines::Wait(GetEngine(), _layDownTime, [self] {
      if (RagDollController* c = self.Get()) c->LayDownComplete();
    });
  }
  // Velocities are cleared before the callback, or a push given by it would be wiped out.
  StopAllBodies();
  if (doneCallback) doneCallback();
}

void RagDollController::StopAllBodies() {
  for (const auto& h : _rigidbodies)
    if (RigidBody* b = h.Get()) b->SetVelocity(Vector3(0));
}

void RagDollController::LayDownComplete() {
  _activeCoroutine = {};
  ActiveRagdoll* r = _activeRagdoll.Get();
  SceneObject* hipsObject = _hips.Get();
  if (!r || !hipsObject) return;
  Transform& hips = hipsObject->GetTransform();
  // The hips sit below the root, so moving the root carries them along. Their world pose is kept
  // here and put back afterwards, so that the body does not jump.
  const Vector3 hipsPos = hips.Position();
  const Quaternion hipsRot = hips.Rotation();
  Transform& root = GetTransform();
  Vector3 o = hipsPos - root.Position();
  if (Camera* main = Camera::Main(GetEngine())) {
    const Vector3 f = main->GetTransform().Forward();
    // Keeps only the offset along the camera's view: with f = (0, 0, 1), an offset of (2, 0, 3)
    // becomes (0, 0, 3), and the root does not shift sideways on screen.
    o = f * glm::dot(o, f);
  }
  o.y = 0;
  root.SetPosition(root.Position() + o);
  hips.SetPositionAndRotation(hipsPos, hipsRot);
  r->SetState(RagdollState::Alive);
  r->SetPinWeight(0);
  r->SetMappingWeight(1);
  Handle<ActiveRagdoll> ragdoll(r);
  Handle<RagDollController> self(this);
  _activeCoroutine = Coroutines::EveryFrame(GetEngine(), GameDataManager::Instance(GetEngine())->EnemyStandUpTime,
      [ragdoll](float p) {
        if (ActiveRagdoll* rd = ragdoll.Get()) {
          // The two weights add up to 1: p = 0.25 gives pin 0.25 and mapping 0.75.
          rd->SetPinWeight(p);
          rd->SetMappingWeight(1 - p);
        }
      },
      [self] {
        if (RagDollController* c = self.Get()) {
          // Cleared first, so that a routine started from the stand-up callback keeps its handle.
          c->_activeCoroutine = {};
          c->ActivateAnimator();
        }
      });
}

void RagDollController::ActivateAnimator() {
  if (_standUpCallback) _standUpCallback();
}
